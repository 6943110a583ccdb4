// Writing a file so that no moment of a crash leaves half of it: the bytes go to a new
// file beside it, which is flushed to the disk and then renamed over the old one. A crash
// before the rename leaves the old file whole (and the new one under its temporary name,
// which the next write of the same file clears away).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

// False, with one line in `error`, when the file cannot be written; the old file then
// stays as it was. Creates the folder when it is missing.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error);

// The temporary name a write of `path` uses: "<name>.saving" in the same folder.
std::filesystem::path temporaryPathFor(const std::filesystem::path& path);
