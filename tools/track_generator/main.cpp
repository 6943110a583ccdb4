// Writes every sync track of the demo into a folder as "sync_<name>.track" and prints
// what it wrote. Usage: track_generator OUTPUT_DIR
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "jaw_track.h"
#include "script_tracks.h"
#include "tools/tool_command_line.h"

namespace {

constexpr const char* usageText =
    "usage: track_generator OUTPUT_DIR\n"
    "Writes every sync track as OUTPUT_DIR/sync_<name>.track (made if missing) and prints the jaw's layout.\n";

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
    std::filesystem::create_directories(folder);
    for (const Track& track : scriptTracks()) {
      checkAscending(track);
      const auto bytes = encodeTrack(track);
      const std::filesystem::path path = folder / trackFileName(track.name);
      std::ofstream file(path, std::ios::binary);
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!file) throw std::runtime_error("cannot write " + path.string());
      std::cout << path.string() << ": " << track.keys.size() << " keys, " << bytes.size() << " bytes\n";
    }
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
