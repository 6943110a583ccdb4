// What the editor remembers of a data folder between runs, in "<folder>/.vorlund-editor":
// the row it was left at, the panel's sizes and the timeline's view, snapping, folded
// groups, the loop and the render size. A small text file, one "name value" a line; one
// that cannot be read or does not parse is ignored whole, with one line saying why, and
// the editor starts as it would without it.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "editor/editor_layout.h"
#include "editor/row_snapping.h"

struct EditorMemory {
  double row = 0;
  bool paused = false;
  LayoutSizes sizes;
  double viewFirstRow = 0;
  double viewRowsPerPixel = 0;  // 0: the whole demo
  RowSnap snap = RowSnap::Beat;
  bool curves = false;
  bool bands = false;
  float trackScroll = 0;
  std::set<std::string> folded;
  bool looping = false;
  int loopFirst = 0;
  int loopLast = 127;
  int renderWidth = 1280;
  int renderHeight = 720;
};

inline constexpr const char* editorMemoryName = ".vorlund-editor";
std::filesystem::path editorMemoryPath(const std::filesystem::path& folder);

std::string editorMemoryText(const EditorMemory& memory);
// False with the reason in `problem` (the line's number and what is wrong with it).
bool parseEditorMemory(const std::string& text, EditorMemory& memory, std::string& problem);

// Nothing (and no problem) when there is no file; the memory keeps its defaults on any problem.
std::optional<EditorMemory> readEditorMemory(const std::filesystem::path& file, std::string& problem);
bool writeEditorMemory(const std::filesystem::path& file, const EditorMemory& memory, std::string& error);
