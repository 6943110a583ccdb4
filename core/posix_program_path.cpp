/*
 * Resolves the executable through the /proc/self/exe link, empty on failure; the arguments are
 * argv after its first entry, none when argc is 0.
 */
#include "core/program_path.h"

std::filesystem::path programPath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program;
}

std::vector<std::string> programArguments(int argc, char** argv) { return {argv + (argc > 0 ? 1 : 0), argv + argc}; }
