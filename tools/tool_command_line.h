// What every content tool's command line does alike: --help prints the usage and exits 0
// writing nothing; a word starting with '-' is an option, and an unknown one is an error,
// never taken for an output path; a file is written only into a folder that exists, and
// that is checked before any long work.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace tool_command_line {

inline bool asksForHelp(const std::string& argument) { return argument == "--help" || argument == "-h"; }

inline bool isOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

// True when the folder `file` goes into exists (the working directory for a bare name);
// otherwise says so on stderr, naming the folder.
inline bool outputFolderExists(const char* tool, const std::string& file) {
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  std::error_code error;
  if (folder.empty() || std::filesystem::is_directory(folder, error)) return true;
  std::fprintf(stderr, "%s: no such folder: %s\n", tool, folder.string().c_str());
  return false;
}

}  // namespace tool_command_line
