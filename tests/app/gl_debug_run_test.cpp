// The demo under --gl-debug: the script to its end, every scene alone, the benchmark and
// the editor make no GL error and no high-severity driver message. The runs go side by side.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_folder.h"

TEST(GlDebugRun, ScriptScenesAndBenchAreClean) {
  ScratchFolder folder;
  const std::string shots = folder.file("");
  std::vector<std::vector<std::string>> runs;
  // The whole script: all of it ticks, its last ten seconds (the break, the robot leaving
  // and coming back, the cross-fade) are drawn.
  runs.push_back({"--screenshot", "156.7", shots + "end.png"});
  for (int k = 1; k <= 8; ++k) runs.push_back({"--scene", std::to_string(k), "--screenshot", "2", shots + "scene.png"});
  runs.push_back({"--bench"});
  // The editor's panel over the extended cut, which shows every scene and transition.
  runs.push_back({"--cut", "extended", "--edit", "--screenshot", "60", shots + "editor.png"});

  std::vector<std::unique_ptr<RunningProgram>> programs;
  for (std::vector<std::string> run : runs) {
    if (run[0] == "--scene") run.back() = shots + "scene" + run[1] + ".png";
    run.insert(run.begin(), {"--window", "160x90", "--gl-debug"});
    programs.push_back(std::make_unique<RunningProgram>(VORLUND_BINARY, run));
  }
  for (size_t i = 0; i < programs.size(); ++i) {
    SCOPED_TRACE(runs[i][0] + (runs[i].size() > 1 ? " " + runs[i][1] : std::string()));
    ASSERT_TRUE(programs[i]->waitForExit(600));
    const ProgramResult& r = programs[i]->result();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("GL:"), std::string::npos) << r.err;
  }
}
