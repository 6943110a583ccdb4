// Writes every sync track of the demo into a folder as "sync_<name>.track", and those of
// the extended cut into its subfolder "extended", and prints what it wrote.
// Usage: track_generator OUTPUT_DIR
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "extended_cut.h"
#include "jaw_track.h"
#include "script_tracks.h"
#include "tools/tool_command_line.h"

namespace {

constexpr const char* usageText =
    "usage: track_generator OUTPUT_DIR\n"
    "Writes every sync track as OUTPUT_DIR/sync_<name>.track (made if missing), those of the extended cut\n"
    "as OUTPUT_DIR/extended/sync_<name>.track, and prints the jaw's layout.\n";

void writeTracks(const std::filesystem::path& folder, const std::vector<Track>& tracks) {
  std::filesystem::create_directories(folder);
  for (const Track& track : tracks) {
    checkAscending(track);
    const auto bytes = encodeTrackFile(fileKeys(track));
    // The extended cut's files have the same names, in a folder of their own.
    const std::filesystem::path path = folder / trackFileName("sync", track.name);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
    std::cout << path.string() << ": " << track.keys.size() << " keys, " << bytes.size() << " bytes\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tool_command_line;
  const std::string first = argc > 1 ? argv[1] : "";
  if (argc == 2 && asksForHelp(first)) {
    std::cout << usageText;
    return 0;
  }
  if (argc != 2 || isOption(first) || first.empty()) {
    if (isOption(first) && !asksForHelp(first)) std::cerr << "track_generator: unknown option " << first << "\n";
    std::cerr << usageText;
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    writeTracks(folder, scriptTracks());
    writeTracks(folder / "extended", extendedCutTracks());
    const Track text = overlayText();
    for (const std::string& warning : jawShapeDrift(jawTrack(text), text)) {
      std::cerr << "track_generator: warning: " << warning << "\n";
    }
    std::cout << "\n" << describeJawLayout(text);
  } catch (const std::exception& e) {
    std::cerr << "track_generator: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
