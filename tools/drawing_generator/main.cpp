// drawing_generator: writes every .smart drawing of the demo into a directory (normally
// data/drawings) and lists what it wrote. Same input, same bytes, on every machine.
//
//   drawing_generator [OUT_DIR] [--only NAME]     (--help lists the names)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "smart/smart_format.h"
#include "smart/smart_writer.h"
#include "tools/drawing_generator/drawings.h"
#include "tools/tool_command_line.h"
#include "tools/tool_files.h"

namespace {

constexpr const char* usageText =
    "usage: drawing_generator [OUT_DIR] [--only NAME]\n"
    "Writes the demo's drawings into OUT_DIR (data/drawings), or only the one named:\n"
    "vorlund, intro_animation, rob, jaw, bubble, tv, or text for the ten speech texts.\n";

int usageError(const std::string& what) { return tool_command_line::usageError("drawing_generator", what); }

// Makes the folder a file goes into; false (after one line) when it cannot be made, when a
// file stands where a folder should or when the name is empty.
bool makeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  if (std::filesystem::exists(folder, error)) {
    std::cerr << "drawing_generator: cannot write into " << folder.string() << ": it is not a folder\n";
    return false;
  }
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::cerr << "drawing_generator: cannot make the folder " << folder.string() << ": " << error.message() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tool_command_line;
  using Maker = GeneratedDrawing (*)();
  const std::vector<std::pair<std::string, Maker>> makers = {
      {"vorlund", makeLogo}, {"intro_animation", makeIntroAnimation}, {"rob", makeRobot},
      {"jaw", makeJaw},      {"bubble", makeBubble},                  {"tv", makeTelevision},
  };
  std::string outDir = "data/drawings";
  bool outDirGiven = false;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (asksForHelp(a)) {
      std::cout << usageText;
      return 0;
    }
    if (a == "--only") {
      if (i + 1 >= argc) return usageError("--only needs a NAME");
      only = argv[++i];
      const bool known = only == "text" || std::any_of(makers.begin(), makers.end(),
                                                       [&](const auto& maker) { return maker.first == only; });
      if (!known) return usageError("no drawing named \"" + only + "\"");
    } else if (isOption(a)) {
      return usageError("unknown option " + a);
    } else if (outDirGiven) {
      return usageError("one OUT_DIR only, not also " + a);
    } else if (a.empty()) {
      return usageError("OUT_DIR is an empty name");
    } else {
      outDir = a;
      outDirGiven = true;
    }
  }
  // Before the drawing work: a folder that cannot be had fails at once.
  if (!makeFolder(outDir)) return 1;
  std::vector<GeneratedDrawing> drawings;
  try {
    for (const auto& [name, make] : makers) {
      if (only.empty() || only == name) drawings.push_back(make());
    }
    if (only.empty() || only == "text") {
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
    if (!makeFolder(path.parent_path()) || !tool_files::writeWholeFile("drawing_generator", path.string(), bytes)) {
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
