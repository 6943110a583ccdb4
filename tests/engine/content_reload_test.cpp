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
#include "smart/smart_writer.h"
#include "support/data_folder.h"
#include "support/draw_target.h"
#include "support/gl_test.h"
#include "support/hostile_drawings.h"
#include "support/memory_tracks.h"

namespace {

class ContentReloadTest : public GlTest {};

bool saidSomethingWith(const ContentReload& reload, const std::string& words) {
  return std::any_of(reload.lines().begin(), reload.lines().end(),
                     [&](const std::string& line) { return line.find(words) != std::string::npos; });
}

std::string colourShader(const char* expression) {
  return std::string("#version 420\nuniform vec4 tint;\nlayout(location = 0) out vec4 colour;\n"
                     "void main() { colour = ") + expression + "; }\n";
}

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
  reload.checkNow();
  ASSERT_EQ(track.keyCount(), 2);
  EXPECT_EQ(track.keys[1].row, 96);
  EXPECT_EQ(trackValueAt(track, 0), 2.0);
  EXPECT_TRUE(saidSomethingWith(reload, "sync_primaryScene.track (2 keys)"));
  EXPECT_EQ(registeredTracks().at("secondaryScene")->keyCount(), 1) << "the other tracks stay";

  folder.write("tracks/sync_primaryScene.track", std::string("\x05\0\0\0", 4));
  reload.checkNow();
  EXPECT_EQ(track.keyCount(), 2) << "a half-written file changes nothing";
  EXPECT_TRUE(saidSomethingWith(reload, "keeps its keys"));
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
  ASSERT_EQ(drawnColour(*program).x, 1.0f);
  const GLuint firstBuild = program->id;
  ContentReload reload;

  folder.write("shaders/dummy_transition.frag", "#version 420\nvoid main( {\n");
  reload.checkNow();
  EXPECT_TRUE(saidSomethingWith(reload, "dummy_transition.frag does not compile, the old program keeps running: "));
  EXPECT_EQ(program->id, firstBuild);
  EXPECT_EQ(drawnColour(*program).x, 1.0f) << "the old program still draws";

  folder.write("shaders/dummy_transition.frag", colourShader("tint.bgra"));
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
  folder.write("shaders/straight.vert", vertex);
  auto program = buildProgram("dummy_transition.frag", "straight.vert");
  EXPECT_TRUE(program->runsBuiltInText());
  ContentReload reload;

  const std::string text(fragment.begin(), fragment.end());
  folder.write("shaders/dummy_transition.frag", text + "// edited\n");
  reload.checkNow();
  EXPECT_FALSE(program->runsBuiltInText());
  folder.write("shaders/dummy_transition.frag", "#version 420\nvoid main( {\n");
  reload.checkNow();
  EXPECT_FALSE(program->runsBuiltInText()) << "the edited program keeps running";
  folder.write("shaders/dummy_transition.frag", fragment);
  reload.checkNow();
  EXPECT_TRUE(program->runsBuiltInText());

  folder.write("shaders/straight.vert", std::string(vertex.begin(), vertex.end()) + " ");
  EXPECT_FALSE(buildProgram("dummy_transition.frag", "straight.vert")->runsBuiltInText()) << "built from an edit";
}

TEST_F(ContentReloadTest, ADrawingReloadsInPlaceAtItsCentre) {
  DataFolder folder("vorlund-reload-drawings");
  folder.write("drawings/overlay/jaw.smart", writeSmartDrawing(100, 100, {{{{0, 0}, {99, 99}}}}));
  SmartDrawing drawing;
  drawing.load("Data\\gfx\\smart\\overlay\\jaw.smart");
  drawing.setCenter(0.25f, 0);
  ASSERT_EQ(drawing.points.size(), 2u);
  ContentReload reload;

  folder.write("drawings/overlay/jaw.smart", writeSmartDrawing(100, 100, {{{{0, 0}, {50, 50}, {99, 0}}}}));
  reload.checkNow();
  ASSERT_EQ(drawing.points.size(), 3u);
  drawing.working->readBack();
  EXPECT_FLOAT_EQ(drawing.working->as<Vec2>()[2].x, drawing.points[2].x + 0.25f) << "placed at the centre it had";

  folder.write("drawings/overlay/jaw.smart", "not a drawing");
  reload.checkNow();
  EXPECT_EQ(drawing.points.size(), 3u);
  EXPECT_TRUE(saidSomethingWith(reload, "the old drawing stays"));
}

TEST_F(ContentReloadTest, AScenesOwnDataFromADrawingFollowsItsReload) {
  DataFolder folder("vorlund-reload-logo");
  folder.write("drawings/vorlund.smart", writeSmartDrawing(100, 100, {{{{0, 0}, {99, 99}}}}));
  Scene5 scene;
  ASSERT_EQ(scene.pointCount, 2);
  ContentReload reload;
  folder.write("drawings/vorlund.smart", writeSmartDrawing(100, 100, {{{{0, 0}, {50, 50}, {99, 0}}}}));
  reload.checkNow();
  EXPECT_EQ(scene.pointCount, 3) << "the dots are the new logo's";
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
    folder.write("drawings/vorlund.smart", largestAllowedDrawing(1));
    reload.checkNow();
    EXPECT_EQ(scene.starCount, smart_format::maxPointsInPart);
    EXPECT_LE(scene.starGrid.cells.size(), StarGrid::maxCells);
  }
  destroyTrackDevice();
}
