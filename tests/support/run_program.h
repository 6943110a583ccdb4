// Runs the demo program as a child process, for end-to-end tests.
#pragma once

#include <string>
#include <vector>

struct ProgramResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs build/vorlund with the arguments (and extra environment "NAME=value" entries).
ProgramResult runVorlund(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});
