// drawing_generator: writes every .smart drawing of the demo into a directory (normally
// data/drawings) and lists what it wrote. Same input, same bytes, on every machine.
//
//   drawing_generator [OUT_DIR] [--only NAME]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "smart/smart_format.h"
#include "smart/smart_writer.h"
#include "tools/drawing_generator/drawings.h"

int main(int argc, char** argv) {
  std::string outDir = "data/drawings";
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (!a.empty() && a[0] != '-') {
      outDir = a;
    } else {
      std::cerr << "usage: drawing_generator [OUT_DIR] [--only NAME]\n";
      return 2;
    }
  }
  using Maker = GeneratedDrawing (*)();
  const std::vector<std::pair<std::string, Maker>> makers = {
      {"vorlund", makeLogo}, {"intro_animation", makeIntroAnimation}, {"rob", makeRobot},
      {"jaw", makeJaw},      {"bubble", makeBubble},                  {"tv", makeTelevision},
  };
  std::vector<GeneratedDrawing> drawings;
  try {
    for (const auto& [name, make] : makers) {
      if (only.empty() || only == name) drawings.push_back(make());
    }
    if (only.empty() || only.rfind("text", 0) == 0) {
      for (GeneratedDrawing& d : makeSpeechTexts()) drawings.push_back(std::move(d));
    }
  } catch (const std::exception& e) {
    std::cerr << "drawing_generator: " << e.what() << "\n";
    return 1;
  }

  std::printf("%-28s %9s %5s %7s %7s %8s\n", "file", "canvas", "parts", "strokes", "points", "bytes");
  for (const GeneratedDrawing& d : drawings) {
    const std::vector<std::uint8_t> bytes = writeSmartDrawing(d.width, d.height, d.parts);
    const std::filesystem::path path = std::filesystem::path(outDir) / d.path;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      std::cerr << "drawing_generator: cannot write " << path << "\n";
      return 1;
    }
    // Read back what was written, as the demo will.
    const SmartGeometry g = parseSmartDrawing(bytes, d.path);
    if (!g.warning.empty()) {
      std::cerr << g.warning << "\n";
      return 1;
    }
    size_t strokes = 0;
    for (const SmartPart& p : g.parts) strokes += p.strokes.size();
    std::printf("%-28s %4dx%-4d %5zu %7zu %7zu %8zu\n", d.path.c_str(), d.width, d.height, g.parts.size(), strokes,
                g.points.size(), bytes.size());
    if (g.parts.size() > 1) {
      std::printf("  points (strokes) per part:");
      for (size_t k = 0; k < g.parts.size(); ++k) {
        std::printf("%s %d (%zu)", k % 9 == 0 ? "\n   " : "", g.parts[k].count, g.parts[k].strokes.size());
      }
      std::printf("\n");
    }
  }
  return 0;
}
