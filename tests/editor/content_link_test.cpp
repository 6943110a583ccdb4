// The render's folder shows the data folder's content through linkContent: what the link
// shows is the target's, and removing the render's folder leaves the target whole.
#include "editor/content_link.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a path that cannot be opened gives an empty string, since the two
// iterators then meet at once.
std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(ContentLink, AFolderAndAFileShowTheirContentAndOutliveTheRendersFolder) {
  ScratchFolder scratch;
  const fs::path data = scratch.path() / "data";
  fs::create_directories(data / "shaders" / "inner");
  std::ofstream(data / "shaders" / "inner" / "x.frag") << "void main() {}";
  // The explicit length of 5 keeps the null byte inside the string, so the check covers content
  // past it.
  std::ofstream(data / "Musik.ogg", std::ios::binary) << std::string("Ogg\0S", 5);
  const fs::path render = scratch.path() / "render";
  fs::create_directories(render);

  std::error_code error;
  // A folder and a single file are both linked with the same error_code, which must stay clear
  // after each call.
  linkContent(fs::absolute(data / "shaders"), render / "shaders", error);
  ASSERT_FALSE(error) << error.message();
  linkContent(fs::absolute(data / "Musik.ogg"), render / "Musik.ogg", error);
  ASSERT_FALSE(error) << error.message();
  EXPECT_EQ(contentOf(render / "shaders" / "inner" / "x.frag"), "void main() {}");
  EXPECT_EQ(contentOf(render / "Musik.ogg"), std::string("Ogg\0S", 5));

  // Removing the render's folder must not reach through the links, so the data folder's content is
  // checked again after it.
  fs::remove_all(render);
  EXPECT_EQ(contentOf(data / "shaders" / "inner" / "x.frag"), "void main() {}");
  EXPECT_EQ(contentOf(data / "Musik.ogg"), std::string("Ogg\0S", 5));
}

TEST(ContentLink, ANameThatIsTakenIsAnError) {
  ScratchFolder scratch;
  std::ofstream(scratch.path() / "x.frag") << "void main() {}";
  std::ofstream(scratch.path() / "taken") << "mine";
  std::error_code error;
  // The destination name already holds a file: linkContent must set the error and leave that
  // file's content as it was.
  linkContent(fs::absolute(scratch.path() / "x.frag"), scratch.path() / "taken", error);
  EXPECT_TRUE(error);
  EXPECT_EQ(contentOf(scratch.path() / "taken"), "mine");
}
