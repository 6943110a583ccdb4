// What every content tool's command line does alike: --help prints the usage and exits 0
// writing nothing; a word starting with '-' is an option, and an unknown one is an error,
// never taken for an output path; a number is the whole word and within its range, or an
// error; a file is written only into a folder that exists, and that is checked before any
// long work. An error is one line on stderr.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tool_command_line {

inline bool asksForHelp(const std::string& argument) { return argument == "--help" || argument == "-h"; }

inline bool isOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

// One line naming what is wrong and where the usage is; the exit status of a usage error.
inline int usageError(const char* tool, const std::string& what) {
  std::fprintf(stderr, "%s: %s (%s --help shows the usage)\n", tool, what.c_str(), tool);
  return 2;
}

// A whole number in [low, high] in decimal, and nothing else in the text: no sign of its
// own beyond '-', no spaces, no trailing letters.
inline bool parseWholeNumber(const std::string& text, long low, long high, long& value) {
  if (text.empty() || !(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) return false;
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

inline bool parseWholeNumber(const std::string& text, int low, int high, int& value) {
  long parsed = 0;
  if (!parseWholeNumber(text, static_cast<long>(low), static_cast<long>(high), parsed)) return false;
  value = static_cast<int>(parsed);
  return true;
}

// A finite decimal number in [low, high], nothing else in the text.
inline bool parseDecimal(const std::string& text, double low, double high, double& value) {
  if (text.empty() || !(text[0] == '-' || text[0] == '.' || (text[0] >= '0' && text[0] <= '9'))) return false;
  errno = 0;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(parsed) || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

// "WxH" with both whole numbers in [1, maxSide].
inline bool parseSize(const std::string& text, int maxSide, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  return parseWholeNumber(text.substr(0, x), 1, maxSide, width) && parseWholeNumber(text.substr(x + 1), 1, maxSide, height);
}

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
