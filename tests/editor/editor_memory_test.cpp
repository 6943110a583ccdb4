// What the editor remembers of a folder: read back as written, and a file that does not
// parse is ignored whole with the reason.
#include "editor/editor_memory.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/scratch_folder.h"

// Many fields are set, written and read back; comparing the editorMemoryText of both covers every
// field at once, besides direct checks of a fractional row and the folded list.
TEST(EditorMemory, ReadsBackWhatItWrote) {
  ScratchFolder scratch;
  EditorMemory memory;
  memory.row = 517.25;
  memory.paused = true;
  memory.sizes = {312, 401};
  memory.viewFirstRow = 480.5;
  memory.viewRowsPerPixel = 0.3125;
  memory.snap = RowSnap::Bar;
  memory.curves = true;
  memory.bands = true;
  memory.trackScroll = 34;
  memory.folded = {"Scene2", "overlay"};
  memory.looping = true;
  memory.loopFirst = 96;
  memory.loopLast = 223;
  memory.renderWidth = 640;
  memory.renderHeight = 360;
  const auto file = editorMemoryPath(scratch.path());
  std::string error;
  ASSERT_TRUE(writeEditorMemory(file, memory, error)) << error;
  std::string problem;
  const std::optional<EditorMemory> read = readEditorMemory(file, problem);
  ASSERT_TRUE(read) << problem;
  EXPECT_EQ(editorMemoryText(*read), editorMemoryText(memory));
  EXPECT_EQ(read->row, 517.25);
  EXPECT_EQ(read->folded, memory.folded);
}

TEST(EditorMemory, NoFileIsNoProblem) {
  ScratchFolder scratch;
  // The problem starts as "stale" to prove that a missing file clears it: no value and an empty
  // problem tell absence apart from a broken file.
  std::string problem = "stale";
  EXPECT_FALSE(readEditorMemory(editorMemoryPath(scratch.path()), problem));
  EXPECT_EQ(problem, "");
}

TEST(EditorMemory, ABrokenFileIsIgnoredWithItsReason) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // Each case pairs a text with the start of the problem it must give; lines count from 1.
  const Case cases[] = {
      {"row x\n", "line 1: \"row\" needs a number"},
      {"row -4\n", "line 1: the row must be 0 or more"},
      {"row 4\npaused 2\n", "line 2: \"paused\" is 0 or 1"},
      {"snap quaver\n", "line 1: snap is row, beat or bar, not \"quaver\""},
      {"view 10 -1\n", "line 1: the view needs a first row and a positive number of rows a pixel"},
      {"loop 1 50 10\n", "line 1: the loop needs a first row of 0 or more and a last row after it"},
      {"render_size 641x360\n", "line 1: the render size is WxH, both even, not \"641x360\""},
      {"row 4 5\n", "line 1: \"row\" has more than it needs: \"5\""},
      {"\x7f\x45\x4c\x46\x02\x01\n", "line 1: not a setting"},
      {"row 3\nRow 4\n", "line 2: not a setting"},
  };
  for (const Case& c : cases) {
    EditorMemory memory;
    std::string problem;
    EXPECT_FALSE(parseEditorMemory(c.text, memory, problem)) << c.text;
    // rfind at position 0 tests for a prefix, so the problem may carry more after the expected
    // words.
    EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
  }
  EditorMemory memory;
  std::string problem;
  // Comments, blank lines and the unknown future_setting are skipped while row is still read,
  // whereas "Row" among the cases above is refused.
  EXPECT_TRUE(parseEditorMemory("# a comment\n\nfuture_setting 3 4\nrow 12\n", memory, problem)) << problem;
  EXPECT_EQ(memory.row, 12) << "names of a later editor are left alone";

  ScratchFolder scratch;
  const auto file = editorMemoryPath(scratch.path());
  std::ofstream(file) << "row 1\nsnap sixteenth\n";
  EXPECT_FALSE(readEditorMemory(file, problem));
  // Read from a file, the problem is the file's path, a space, then the parser's line message.
  EXPECT_EQ(problem, file.string() + " line 2: snap is row, beat or bar, not \"sixteenth\"");
}
