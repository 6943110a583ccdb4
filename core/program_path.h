// Where this process's executable is, and the command line it was given, in UTF-8.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The executable's full path; empty when the system does not say.
std::filesystem::path programPath();

// The arguments after the program's name. POSIX: argv as it is. Windows: the UTF-16
// command line (argv holds it in the ANSI code page, which loses what it cannot show).
std::vector<std::string> programArguments(int argc, char** argv);
