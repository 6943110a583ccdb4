/*
 * Checks resource lookup: resourceNameForPath maps a path to a name, embedded copies are found
 * with any case, and a folder given to setResourceFolder overrides them file by file. The folder
 * is process-wide state, so the fixture sets it in SetUp and clears it in TearDown, and tests that
 * change it put it back. The failure tests place hostile files in the folder and capture stderr to
 * check that each fault yields one line and the embedded bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/resources.h"
#include "support/data_folder.h"
#include "support/hang_guard.h"
#include "support/hostile_files.h"

namespace {

// A failed load is recorded as a test failure and returns empty bytes, so the test keeps running.
std::vector<std::uint8_t> load(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(loadResourceFile(path, bytes)) << path;
  return bytes;
}

}  // namespace

// Only backslashes are translated; a forward slash is kept as part of the name.
TEST(ResourceNames, BackslashesBecomeUnderscoresAndNothingElseChanges) {
  EXPECT_EQ(resourceNameForPath("plottexture.frag"), "plottexture.frag");
  EXPECT_EQ(resourceNameForPath("Data\\gfx\\smart\\overlay\\rob.smart"), "Data_gfx_smart_overlay_rob.smart");
  EXPECT_EQ(resourceNameForPath("Data/vorlund.smart"), "Data/vorlund.smart");
}

TEST(ResourceLookup, CaseDoesNotMatter) {
  const auto reference = load("straight.vert");
  ASSERT_FALSE(reference.empty());
  EXPECT_EQ(load("STRAIGHT.VERT"), reference);
  EXPECT_EQ(load("Straight.Vert"), reference);
}

TEST(ResourceLookup, MissingResourceLeavesTheOutputAlone) {
  std::vector<std::uint8_t> bytes{1, 2, 3};
  // Because forward slashes are kept, this path names no resource; false is returned and the
  // vector keeps 1, 2, 3.
  EXPECT_FALSE(loadResourceFile("shaders/straight.vert", bytes));  // forward slashes are not translated
  EXPECT_FALSE(loadResource("no such thing", bytes));
  EXPECT_FALSE(loadResourceFile("sync_NoSuchTrack.track", bytes));
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
}

// A folder laid out as data/ stands in for the embedded copies, file by file.
class ResourceFolder : public ::testing::Test {
 protected:
  // remove_all comes first so nothing left at this path by an earlier run takes part in the test.
  void SetUp() override {
    folder_ = DataFolder::forThisTest("vorlund-resource-folder");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "shaders");
    std::filesystem::create_directories(folder_ / "tracks");
    std::ofstream(folder_ / "shaders" / "straight.vert", std::ios::binary) << "// from the folder\n";
    std::ofstream(folder_ / "tracks" / "sync_s3_bend.track", std::ios::binary) << "abc";
    setResourceFolder(folder_);
  }
  void TearDown() override {
    // Clearing the folder makes later tests see only the embedded copies.
    setResourceFolder({});
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(ResourceFolder, AFileInTheFolderWinsAndAMissingOneFallsBackToTheEmbeddedCopy) {
  const auto shader = load("straight.vert");
  EXPECT_EQ(std::string(shader.begin(), shader.end()), "// from the folder\n");
  // The folder is cleared to read the embedded plottexture.frag, then set again; the folder lacks
  // that file, so the same bytes come back.
  setResourceFolder({});
  const auto embeddedFragment = load("plottexture.frag");
  setResourceFolder(folder_);
  EXPECT_EQ(load("plottexture.frag"), embeddedFragment);

  // The folder's file is found whatever the case of the name; an unknown name, or no folder at
  // all, gives an empty path.
  EXPECT_EQ(resourceFilePath("STRAIGHT.VERT"), folder_ / "shaders" / "straight.vert");
  EXPECT_EQ(resourceFilePath("no such thing"), std::filesystem::path());
  setResourceFolder({});
  EXPECT_EQ(resourceFilePath("STRAIGHT.VERT"), std::filesystem::path());
}

TEST_F(ResourceFolder, TrackFilesComeFromTheFolderToo) {
  const auto track = load("sync_s3_bend.track");
  EXPECT_EQ(std::string(track.begin(), track.end()), "abc");
}

// Only an exact byte match counts: one byte added or one bit flipped gives false, while the case
// of the name does not matter.
TEST_F(ResourceFolder, OnlyTheEmbeddedBytesAreTheEmbeddedCopy) {
  EXPECT_FALSE(isEmbeddedCopy("straight.vert", load("straight.vert"))) << "the folder's text differs";
  std::vector<std::uint8_t> bytes = load("plottexture.frag");
  EXPECT_TRUE(isEmbeddedCopy("PlotTexture.frag", bytes));
  bytes.push_back('\n');
  EXPECT_FALSE(isEmbeddedCopy("plottexture.frag", bytes));
  bytes.pop_back();
  bytes[0] ^= 1;
  EXPECT_FALSE(isEmbeddedCopy("plottexture.frag", bytes));
  EXPECT_FALSE(isEmbeddedCopy("no such thing", {}));
}

// A folder's file that cannot serve gives one line and the embedded copy, for every kind
// of resource: the reads behind the shaders, the drawings and the tracks at start-up.
TEST(ResourceFolderFailures, AFileThatCannotBeReadGivesOneLineAndTheEmbeddedCopy) {
  // Reads of the FIFOs could block, so the whole test runs under the guard.
  HangGuard guard(60);  // the FIFOs
  struct Resource {
    const char* askedFor;
    const char* inFolder;
    DataFileKind kind;
  };
  // askedFor is the name the program asks with; the backslash drawing name lives under
  // drawings/overlay and the extended_ track under tracks/extended.
  const std::vector<Resource> resources = {
      {"straight.vert", "shaders/straight.vert", DataFileKind::Shader},
      {"Data\\gfx\\smart\\overlay\\jaw.smart", "drawings/overlay/jaw.smart", DataFileKind::Drawing},
      {"extended_sync_s3_bend.track", "tracks/extended/sync_s3_bend.track", DataFileKind::Track},
  };
  DataFolder folder("vorlund-resource-failures");
  for (const Resource& resource : resources) {
    std::vector<std::uint8_t> embedded;
    // The embedded bytes are loaded directly under the stored name so the fallback can be compared
    // against them.
    ASSERT_TRUE(loadEmbeddedResource(storedResourceName(resource.askedFor), embedded));
    // make_preferred gives the separators that appear in the expected message and origin.
    const std::filesystem::path file = (folder.path() / resource.inFolder).make_preferred();
    for (const HostileFile hostile : allHostileFiles()) {
      SCOPED_TRACE(std::string(resource.inFolder) + " as a " + hostileFileName(hostile));
      placeHostileFile(file, hostile, resource.kind);
      const std::string reason = hostileFileReason(hostile, resource.kind);
      ::testing::internal::CaptureStderr();
      std::vector<std::uint8_t> bytes;
      std::string origin;
      ASSERT_TRUE(loadResourceFile(resource.askedFor, bytes, origin));
      // Read twice on purpose: the message must appear once for both reads.
      ASSERT_TRUE(loadResourceFile(resource.askedFor, bytes, origin));
      const std::string said = ::testing::internal::GetCapturedStderr();
      // An empty file is valid content: it is served as is, its origin is the file's path, and
      // nothing is printed.
      if (hostile == HostileFile::Empty) {
        EXPECT_TRUE(bytes.empty()) << "an empty file is the folder's to give";
        EXPECT_EQ(origin, file.string());
        EXPECT_EQ(said, "");
        continue;
      }
      EXPECT_EQ(bytes, embedded);
      EXPECT_EQ(origin, "embedded resource " + storedResourceName(resource.askedFor));
      // A file the folder lacks falls back without a message.
      if (hostile == HostileFile::Missing) {
        EXPECT_EQ(said, "") << "a file the folder lacks is no failure";
      } else {
        EXPECT_EQ(said, "vorlund: cannot read " + file.string() + ": " + reason + "; using the embedded copy\n")
            << "said once for the two reads";
      }
    }
  }
}

TEST(ResourceFolderFailures, AFailureIsSaidAgainOnceTheFileWasReadWell) {
  HangGuard guard(60);  // the FIFOs
  DataFolder folder("vorlund-resource-failure-again");
  const std::filesystem::path file = folder.path() / "shaders/straight.vert";
  std::vector<std::uint8_t> bytes;
  ::testing::internal::CaptureStderr();
  placeHostileFile(file, HostileFile::Fifo, DataFileKind::Shader);
  loadResourceFile("straight.vert", bytes);
  std::filesystem::remove(file);  // a write into the FIFO would wait for a reader
  folder.write("shaders/straight.vert", "// mended");
  loadResourceFile("straight.vert", bytes);
  placeHostileFile(file, HostileFile::Fifo, DataFileKind::Shader);
  loadResourceFile("straight.vert", bytes);
  placeHostileFile(file, HostileFile::Directory, DataFileKind::Shader);
  loadResourceFile("straight.vert", bytes);
  // Three lines are expected: the FIFO, the FIFO again after the mended read in between, and the
  // directory with its own reason.
  const std::string line = "vorlund: cannot read " + file.string() + ": a FIFO, not a regular file; using the embedded copy\n";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            line + line + "vorlund: cannot read " + file.string() +
                ": a directory, not a regular file; using the embedded copy\n");
}
