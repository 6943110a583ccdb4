// The key of an offline run's snapshots on disk follows what the program reads from its
// --data folder, links included: the editor's render reads the folder's shaders through a
// link, and a shader edited there must not find the snapshots the old one made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/demo_runs.h"
#include "support/gl_test.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class RunKey : public GlTest {};

void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string keyOf(const fs::path& dataFolder) {
  CommandLine options;
  options.dataFolder = dataFolder.string();
  DemoSettings settings;
  settings.width = 96;
  settings.height = 54;
  return offlineRunKey(options, settings);
}

}  // namespace

TEST_F(RunKey, FollowsFilesThroughLinksAndNamesThemAsTheProgramDoes) {
  ScratchFolder scratch;
  const fs::path shaders = scratch.path() / "elsewhere" / "shaders";
  writeFile(shaders / "ring.frag", "// one");
  const fs::path linked = scratch.path() / "linked";
  fs::create_directories(linked);
  fs::create_directory_symlink(shaders, linked / "shaders");
  const fs::path copied = scratch.path() / "copied";
  writeFile(copied / "shaders" / "ring.frag", "// one");

  const std::string before = keyOf(linked);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(keyOf(copied), before) << "the same files under the same names";

  writeFile(shaders / "ring.frag", "// two");
  EXPECT_NE(keyOf(linked), before) << "a file edited behind a link";

  // A link back to the folder itself ends the walk at a depth, with a key.
  fs::create_directory_symlink(linked, linked / "again");
  EXPECT_FALSE(keyOf(linked).empty());
}
