// Where the soundtrack is found: "Data/Musik.ogg" in the working directory, then beside
// the program, then in the installed layout (<prefix>/bin/vorlund reads
// <prefix>/share/vorlund/Data/Musik.ogg).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* musicFileName = "Data/Musik.ogg";
// The soundtrack's place in a folder with the layout of data/ (--data DIR).
inline constexpr const char* dataFolderMusicName = "Musik.ogg";

// The places looked at, in order, for a program at `programPath` (empty when unknown).
std::vector<std::filesystem::path> musicFileCandidates(const std::filesystem::path& workingDirectory,
                                                       const std::filesystem::path& programPath);

// The first candidate that exists; "Data/Musik.ogg" when none does, so that the failure
// names the file the viewer should provide. A file in the working directory is returned
// by its relative name.
std::string findMusicFile(const std::filesystem::path& workingDirectory, const std::filesystem::path& programPath);

// The same for this process: its working directory and its executable, after the
// resource folder's own copy when one is set.
std::string findMusicFile();
