// Reloads from the resource folder (--data): tracks, shaders and drawings follow their
// files while the demo runs, and a file that is broken leaves what runs as it was.
#include "engine/content_reload.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "assets/resources.h"
#include "engine/track_registry.h"
#include "gfx/mesh.h"
#include "gfx/shader_program.h"
#include "scenes/scene2.h"
#include "scenes/scene5.h"
#include "smart/smart_drawing.h"
#include "smart/smart_format.h"
#include "smart/smart_writer.h"
#include "support/data_folder.h"
#include "support/draw_target.h"
#include "support/gl_test.h"
#include "support/hang_guard.h"
#include "support/hostile_drawings.h"
#include "support/hostile_files.h"
#include "support/memory_tracks.h"

namespace {

// The tests build shaders and draw, so they run on the GlTest fixture.
class ContentReloadTest : public GlTest {};

// True when any line the reload has reported contains the words.
bool saidSomethingWith(const ContentReload& reload, const std::string& words) {
  return std::any_of(reload.lines().begin(), reload.lines().end(),
                     [&](const std::string& line) { return line.find(words) != std::string::npos; });
}

// Builds a fragment shader that outputs the given GLSL expression, with a vec4 uniform named tint
// available to it.
std::string colourShader(const char* expression) {
  return std::string("#version 420\nuniform vec4 tint;\nlayout(location = 0) out vec4 colour;\n"
                     "void main() { colour = ") + expression + "; }\n";
}

// Draws a full-screen quad with the program into a 4 by 4 target and returns the pixel at (1, 1),
// which the quad covers.
Vec4 drawnColour(ShaderProgram& program) {
  DrawTarget picture(4, 4);
  const std::vector<float> pixels = picture.draw([&] {
    program.bind();
    drawFullScreenQuad();
    program.unbind();
  });
  return pixelAt(pixels, 4, 1, 1);
}

}  // namespace

TEST_F(ContentReloadTest, AChangedTrackFileIsReadAgainAndABrokenOneKeepsTheKeys) {
  DataFolder folder("vorlund-reload-tracks");
  folder.write("tracks/sync_primaryScene.track", encodeTrackFile({{0, 5, 0}}));
  createTrackDevice();
  registerTrack("primaryScene");
  registerTrack("secondaryScene");
  SyncTrack& track = *registeredTracks().at("primaryScene");
  ASSERT_EQ(track.keyCount(), 1);
  ContentReload reload;

  folder.write("tracks/sync_primaryScene.track", encodeTrackFile({{0, 2, 0}, {96, 3, 1}}));
  // checkNow reads the changed file into the same SyncTrack the registry holds, so the reference
  // taken above sees the two keys.
  reload.checkNow();
  ASSERT_EQ(track.keyCount(), 2);
  EXPECT_EQ(track.keys[1].row, 96);
  EXPECT_EQ(trackValueAt(track, 0), 2.0);
  // The report names the file and the number of keys it gave.
  EXPECT_TRUE(saidSomethingWith(reload, "sync_primaryScene.track (2 keys)"));
  EXPECT_EQ(registeredTracks().at("secondaryScene")->keyCount(), 1) << "the other tracks stay";

  // Four bytes that make a file too short for the keys it announces, as the expected message below
  // says.
  folder.write("tracks/sync_primaryScene.track", std::string("\x05\0\0\0", 4));
  ::testing::internal::CaptureStderr();
  reload.checkNow();
  // make_preferred gives the path the platform's separators, matching how the reload reports it.
  const std::string line = (folder.path() / "tracks/sync_primaryScene.track").make_preferred().string() +
                           " says it holds 5 keys but has bytes for 0; the track keeps its keys";
  // The line goes to stderr exactly once, with the program's prefix. The same words without the
  // prefix are kept as the reload's last line.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "vorlund: " + line + "\n") << "one line, and a true one";
  EXPECT_EQ(reload.lines().back(), line);
  EXPECT_EQ(track.keyCount(), 2) << "a half-written file changes nothing";
  destroyTrackDevice();
}

// The editor decides itself whether a track takes its file's keys; a file that goes away
// leaves the track the program's own copy, as at start-up.
TEST_F(ContentReloadTest, ATrackMayRefuseItsFileAndAGoneFileGivesTheProgramsCopy) {
  DataFolder folder("vorlund-reload-gone");
  const std::string file = "tracks/sync_primaryScene.track";
  folder.write(file, encodeTrackFile({{0, 5, 0}}));
  createTrackDevice();
  registerTrack("primaryScene");
  SyncTrack& track = *registeredTracks().at("primaryScene");
  std::vector<TrackFileChange> seen;
  bool refuse = true;
  // The callback sees every change to a track's file and decides its fate: returning Refused
  // leaves the keys as they are, while replaceTrackKeys applies the change.
  ContentReload reload([&](SyncTrack& taker, TrackFileChange change) {
    seen.push_back(change);
    return refuse ? TrackTaken::Refused : replaceTrackKeys(taker, std::move(change));
  });

  folder.write(file, encodeTrackFile({{0, 2, 0}}));
  reload.checkNow();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].gone);
  EXPECT_EQ(seen[0].file, (folder.path() / file).make_preferred().string());
  EXPECT_EQ(seen[0].keys, (std::vector<SyncKey>{{0, 2, 0}}));
  EXPECT_EQ(track.keys, (std::vector<SyncKey>{{0, 5, 0}}));
  EXPECT_TRUE(reload.lines().empty()) << "whoever refuses says why";

  refuse = false;
  std::filesystem::remove(folder.path() / file);
  // With the file gone, the change is marked as gone. Since it is no longer refused, taking it
  // gives the track the embedded copy's keys.
  reload.checkNow();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[1].gone);
  std::vector<std::uint8_t> embedded;
  ASSERT_TRUE(loadResource("SYNC_PRIMARYSCENE.TRACK", embedded));  // the folder has none now
  std::vector<SyncKey> programs;
  ASSERT_EQ(decodeTrackFile(embedded, programs), TrackFileRead::Read);
  EXPECT_EQ(track.keys, programs);
  EXPECT_TRUE(saidSomethingWith(reload, "sync_primaryScene.track was removed; using the embedded copy"));
  destroyTrackDevice();
}

TEST_F(ContentReloadTest, ABrokenShaderKeepsTheOldProgramAndAMendedOneReplacesIt) {
  DataFolder folder("vorlund-reload-shaders");
  folder.write("shaders/dummy_transition.frag", colourShader("tint"));
  auto program = buildProgram("dummy_transition.frag", "straight.vert");
  const Vec4 red{1, 0, 0, 1};
  program->bind();
  program->registerUniform(&red, "tint");
  program->unbind();
  // The red tint gives red pixels, so x is 1.
  ASSERT_EQ(drawnColour(*program).x, 1.0f);
  // The first program's GL name, kept to tell a rebuild from a program that was kept.
  const GLuint firstBuild = program->id;
  ContentReload reload;

  folder.write("shaders/dummy_transition.frag", "#version 420\nvoid main( {\n");
  // The broken text does not compile, so the program keeps its GL name and still draws red.
  reload.checkNow();
  EXPECT_TRUE(saidSomethingWith(reload, "dummy_transition.frag does not compile, the old program keeps running: "));
  EXPECT_EQ(program->id, firstBuild);
  EXPECT_EQ(drawnColour(*program).x, 1.0f) << "the old program still draws";

  folder.write("shaders/dummy_transition.frag", colourShader("tint.bgra"));
  // The rebuilt program gets a new name, and the tint registered on the old one still reaches it.
  // Red (1, 0, 0, 1) taken as bgra is (0, 0, 1, 1), so x is 0 and z is 1.
  reload.checkNow();
  EXPECT_NE(program->id, firstBuild);
  const Vec4 drawn = drawnColour(*program);
  EXPECT_EQ(drawn.x, 0.0f);
  EXPECT_EQ(drawn.z, 1.0f) << "the new program, with its uniform bound as before";
  EXPECT_TRUE(saidSomethingWith(reload, "dummy_transition.frag (1 program)"));
}

// The shortcuts that rely on a shader's built-in text ask its program; the answer follows
// the file through reloads, and a folder's copy of the built-in text counts as built in.
TEST_F(ContentReloadTest, AProgramRunsItsBuiltInTextUntilAnEditAndAgainOnceItIsPutBack) {
  DataFolder folder("vorlund-reload-built-in");
  std::vector<std::uint8_t> vertex;
  std::vector<std::uint8_t> fragment;
  ASSERT_TRUE(loadResourceFile("straight.vert", vertex));  // the folder is empty: the embedded copies
  ASSERT_TRUE(loadResourceFile("dummy_transition.frag", fragment));
  // The folder gets a byte-for-byte copy of the embedded vertex shader, which still counts as
  // built in.
  folder.write("shaders/straight.vert", vertex);
  auto program = buildProgram("dummy_transition.frag", "straight.vert");
  EXPECT_TRUE(program->runsBuiltInText());
  ContentReload reload;

  const std::string text(fragment.begin(), fragment.end());
  // Appending one comment line is enough to make the text differ from the built-in text.
  folder.write("shaders/dummy_transition.frag", text + "// edited\n");
  reload.checkNow();
  EXPECT_FALSE(program->runsBuiltInText());
  // This text does not compile, so the program built from the edit keeps running, and it is still
  // not built in.
  folder.write("shaders/dummy_transition.frag", "#version 420\nvoid main( {\n");
  reload.checkNow();
  EXPECT_FALSE(program->runsBuiltInText()) << "the edited program keeps running";
  // Writing the embedded text back makes the program run built-in text again.
  folder.write("shaders/dummy_transition.frag", fragment);
  reload.checkNow();
  EXPECT_TRUE(program->runsBuiltInText());

  // A single trailing space is enough: a program built now from the changed vertex file is not
  // built in.
  folder.write("shaders/straight.vert", std::string(vertex.begin(), vertex.end()) + " ");
  EXPECT_FALSE(buildProgram("dummy_transition.frag", "straight.vert")->runsBuiltInText()) << "built from an edit";
}

TEST_F(ContentReloadTest, ADrawingReloadsInPlaceAtItsCentre) {
  DataFolder folder("vorlund-reload-drawings");
  // A 100 by 100 drawing with one part of two points.
  folder.write("drawings/overlay/jaw.smart", writeSmartDrawing(100, 100, {{{{0, 0}, {99, 99}}}}));
  SmartDrawing drawing;
  drawing.load("Data\\gfx\\smart\\overlay\\jaw.smart");
  // The centre set here must still hold after the reload.
  drawing.setCenter(0.25f, 0);
  ASSERT_EQ(drawing.points.size(), 2u);
  ContentReload reload;

  folder.write("drawings/overlay/jaw.smart", writeSmartDrawing(100, 100, {{{{0, 0}, {50, 50}, {99, 0}}}}));
  reload.checkNow();
  ASSERT_EQ(drawing.points.size(), 3u);
  drawing.working->readBack();
  // Read back from the working buffer, point 2 sits at its parsed x plus the 0.25 of the centre
  // set before the reload.
  EXPECT_FLOAT_EQ(drawing.working->as<Vec2>()[2].x, drawing.points[2].x + 0.25f) << "placed at the centre it had";

  // Text that is not a drawing leaves the three points in place and is reported.
  folder.write("drawings/overlay/jaw.smart", "not a drawing");
  reload.checkNow();
  EXPECT_EQ(drawing.points.size(), 3u);
  EXPECT_TRUE(saidSomethingWith(reload, "the old drawing stays"));
}

TEST_F(ContentReloadTest, AScenesOwnDataFromADrawingFollowsItsReload) {
  DataFolder folder("vorlund-reload-logo");
  folder.write("drawings/vorlund.smart", writeSmartDrawing(100, 100, {{{{0, 0}, {99, 99}}}}));
  Scene5 scene;
  // Scene5's dots come from vorlund.smart, so a two-point drawing gives pointCount 2.
  ASSERT_EQ(scene.pointCount, 2);
  ContentReload reload;
  folder.write("drawings/vorlund.smart", writeSmartDrawing(100, 100, {{{{0, 0}, {50, 50}, {99, 0}}}}));
  reload.checkNow();
  EXPECT_EQ(scene.pointCount, 3) << "the dots are the new logo's";
  // The positions grow with the points, 8 for each one, so 3 * 8 for three points.
  EXPECT_EQ(scene.positions->size, 3 * 8);
}

// A drawing beyond the limits is refused on reload: the logo that runs stays, and so do the
// stars Scene2 made from it (where a logo on an 8 x 8 canvas hung for minutes). The largest
// drawing allowed is taken.
TEST_F(ContentReloadTest, ADrawingBeyondTheLimitsKeepsTheRunningOne) {
  useMemoryTracks();
  DataFolder folder("vorlund-reload-hostile");
  folder.write("drawings/vorlund.smart", writeSmartDrawing(100, 100, {{{{0, 0}, {50, 50}, {99, 99}}}}));
  {
    Scene2 scene;
    ASSERT_EQ(scene.starCount, 3);
    ContentReload reload;
    // Each bad drawing replaces the file in turn. Every one must be refused in one line that
    // carries its own reason, while the three-point logo and its 3 stars stay.
    for (const HostileDrawing& hostile : hostileDrawings()) {
      SCOPED_TRACE(hostile.what);
      folder.write("drawings/vorlund.smart", hostile.bytes);
      reload.checkNow();
      EXPECT_EQ(scene.logo.points.size(), 3u);
      EXPECT_EQ(scene.starCount, 3);
      ASSERT_FALSE(reload.lines().empty());
      const std::string& line = reload.lines().back();
      EXPECT_NE(line.find("vorlund.smart\" refused: "), std::string::npos) << line;
      EXPECT_NE(line.find(hostile.reason), std::string::npos) << line;
      EXPECT_NE(line.find("; the old drawing stays"), std::string::npos) << line;
    }
    // The largest allowed drawing is taken: the star count reaches maxPointsInPart, and the grid
    // stays within maxCells.
    folder.write("drawings/vorlund.smart", largestAllowedDrawing(1));
    reload.checkNow();
    EXPECT_EQ(scene.starCount, smart_format::maxPointsInPart);
    EXPECT_LE(scene.starGrid.cells.size(), StarGrid::maxCells);
  }
  destroyTrackDevice();
}

// A file that cannot be read on a reload changes nothing that runs (an unsaved edit in the
// editor stays) and says so in one line; a removed one gives way to the embedded copy.
TEST_F(ContentReloadTest, ATrackFileThatCannotBeReadKeepsTheKeysAndARemovedOneTakesTheEmbeddedCopy) {
  HangGuard guard(60);  // the FIFOs
  DataFolder folder("vorlund-reload-hostile-track");
  const std::string path = (folder.path() / "tracks/sync_primaryScene.track").make_preferred().string();
  const std::vector<SyncKey> good = {{0, 5, 0}};
  folder.write("tracks/sync_primaryScene.track", encodeTrackFile(good));
  std::vector<std::uint8_t> embeddedBytes;
  ASSERT_TRUE(loadEmbeddedResource("SYNC_PRIMARYSCENE.TRACK", embeddedBytes));
  std::vector<SyncKey> embedded;
  ASSERT_EQ(decodeTrackFile(embeddedBytes, embedded), TrackFileRead::Read);
  createTrackDevice();
  registerTrack("primaryScene");
  SyncTrack& track = *registeredTracks().at("primaryScene");
  ContentReload reload;

  // For each kind of bad file, the track is first given keys that no file holds, so any change the
  // reload made would show.
  for (const HostileFile hostile : allHostileFiles()) {
    SCOPED_TRACE(hostileFileName(hostile));
    const std::vector<SyncKey> edited = {{0, 7, 0}, {32, 1, 1}};  // unsaved: the file says otherwise
    track.keys = edited;
    placeHostileFile(path, hostile, DataFileKind::Track);
    // Every check must add exactly one line.
    const std::size_t linesBefore = reload.lines().size();
    reload.checkNow();
    ASSERT_EQ(reload.lines().size(), linesBefore + 1);
    const std::string& line = reload.lines().back();
    if (hostile == HostileFile::Missing) {
      // A missing file gives the embedded keys, and the line reports how many there are.
      EXPECT_EQ(line, path + " was removed; using the embedded copy (" + std::to_string(embedded.size()) + " keys)");
      EXPECT_EQ(track.keys, embedded);
    } else if (hostile == HostileFile::Empty) {
      EXPECT_EQ(line, path + " is empty; the track keeps its keys");
      EXPECT_EQ(track.keys, edited);
    } else {
      EXPECT_EQ(line, "cannot read " + path + ": " + hostileFileReason(hostile, DataFileKind::Track) +
                          "; the track keeps its keys");
      EXPECT_EQ(track.keys, edited);
    }
    // remove_all clears the path whatever kind of entry the case left there, a directory included.
    std::filesystem::remove_all(path);
    folder.write("tracks/sync_primaryScene.track", encodeTrackFile(good));
    reload.checkNow();
    EXPECT_EQ(track.keys, good) << "the mended file is taken";
    // One key gives the singular "key".
    EXPECT_EQ(reload.lines().back(), "reloaded " + path + " (1 key)");
  }
  destroyTrackDevice();
}

TEST_F(ContentReloadTest, AShaderFileThatCannotBeReadKeepsTheProgramRunning) {
  HangGuard guard(60);  // the FIFOs
  DataFolder folder("vorlund-reload-hostile-shader");
  const std::string path = (folder.path() / "shaders/dummy_transition.frag").make_preferred().string();
  folder.write("shaders/dummy_transition.frag", colourShader("tint"));
  auto program = buildProgram("dummy_transition.frag", "straight.vert");
  const Vec4 red{1, 0, 0, 1};
  program->bind();
  program->registerUniform(&red, "tint");
  program->unbind();
  ContentReload reload;

  for (const HostileFile hostile : allHostileFiles()) {
    SCOPED_TRACE(hostileFileName(hostile));
    // Taken anew for each case, because the Missing case rebuilds the program and gives it a new
    // name.
    const GLuint running = program->id;
    placeHostileFile(path, hostile, DataFileKind::Shader);
    const std::size_t linesBefore = reload.lines().size();
    reload.checkNow();
    ASSERT_EQ(reload.lines().size(), linesBefore + 1);
    const std::string& line = reload.lines().back();
    // A removed file makes the program rebuild from the embedded text, so it gets a new name and
    // runs built-in text.
    if (hostile == HostileFile::Missing) {
      EXPECT_EQ(line, path + " was removed; using the embedded copy (1 program)");
      EXPECT_NE(program->id, running);
      EXPECT_TRUE(program->runsBuiltInText());
    } else {
      // An empty shader is reported as a compile failure and the others as read failures. The read
      // failure line speaks of programs in the plural.
      if (hostile == HostileFile::Empty) {
        EXPECT_EQ(line.rfind("dummy_transition.frag does not compile, the old program keeps running: ", 0), 0u) << line;
      } else {
        EXPECT_EQ(line, "cannot read " + path + ": " + hostileFileReason(hostile, DataFileKind::Shader) +
                            "; the old programs keep running");
      }
      EXPECT_EQ(program->id, running);
      EXPECT_EQ(drawnColour(*program).x, 1.0f) << "the old program still draws";
    }
    std::filesystem::remove_all(path);
    // Every case ends with the working shader back in place, so the next case starts from a
    // program that draws red.
    folder.write("shaders/dummy_transition.frag", colourShader("tint"));
    reload.checkNow();
    EXPECT_EQ(reload.lines().back(), "reloaded " + path + " (1 program)");
  }
}

TEST_F(ContentReloadTest, ADrawingFileThatCannotBeReadKeepsTheDrawing) {
  HangGuard guard(60);  // the FIFOs
  DataFolder folder("vorlund-reload-hostile-drawing");
  const std::string path = (folder.path() / "drawings/overlay/jaw.smart").make_preferred().string();
  const std::vector<std::uint8_t> good = writeSmartDrawing(100, 100, {{{{0, 0}, {50, 50}, {99, 0}}}});
  folder.write("drawings/overlay/jaw.smart", good);
  SmartDrawing drawing;
  drawing.load("Data\\gfx\\smart\\overlay\\jaw.smart");
  ASSERT_EQ(drawing.points.size(), 3u);
  std::vector<std::uint8_t> embedded;
  ASSERT_TRUE(loadEmbeddedResource("DATA_GFX_SMART_OVERLAY_JAW.SMART", embedded));
  // The embedded drawing's point count, against which the Missing case is checked.
  const std::size_t embeddedPoints = parseSmartDrawing(embedded, "jaw").points.size();
  ContentReload reload;

  for (const HostileFile hostile : allHostileFiles()) {
    SCOPED_TRACE(hostileFileName(hostile));
    placeHostileFile(path, hostile, DataFileKind::Drawing);
    const std::size_t linesBefore = reload.lines().size();
    reload.checkNow();
    ASSERT_EQ(reload.lines().size(), linesBefore + 1);
    const std::string& line = reload.lines().back();
    if (hostile == HostileFile::Missing) {
      EXPECT_EQ(line, path + " was removed; using the embedded copy");
      EXPECT_EQ(drawing.points.size(), embeddedPoints);
    } else {
      if (hostile == HostileFile::Empty) {
        // An empty drawing is reported in words of its own, so only the line's ending is checked.
        EXPECT_TRUE(line.ends_with("; the old drawing stays")) << line;
      } else {
        EXPECT_EQ(line, "cannot read " + path + ": " + hostileFileReason(hostile, DataFileKind::Drawing) +
                            "; the old drawing stays");
      }
      EXPECT_EQ(drawing.points.size(), 3u);
    }
    std::filesystem::remove_all(path);
    folder.write("drawings/overlay/jaw.smart", good);
    reload.checkNow();
    // A drawing's reload line carries no count, unlike those for tracks and shaders.
    EXPECT_EQ(reload.lines().back(), "reloaded " + path);
    // The drawing is back to the three points of the folder's file.
    EXPECT_EQ(drawing.points.size(), 3u);
  }
}
