// Writes every sync track of the demo into a folder as "sync_<name>.track" and prints
// what it wrote. Usage: track_generator OUTPUT_DIR
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "jaw_track.h"
#include "script_tracks.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: track_generator OUTPUT_DIR\n";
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
    std::cout << "\n" << describeJawLayout();
  } catch (const std::exception& e) {
    std::cerr << "track_generator: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
