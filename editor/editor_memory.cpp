/*
 * Reads and writes the editor's memory of a folder as text lines of a name and its values.
 * editorMemoryText writes every field, one line each, after a comment line. parseEditorMemory
 * feeds each line through readLine into a fresh EditorMemory and hands it over only when every
 * line parsed, so one bad line leaves the caller's memory untouched. readEditorMemory reads the
 * file and parses it; writeEditorMemory writes the text through writeFileAtomically.
 */
#include "editor/editor_memory.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "assets/data_file.h"
#include "editor/atomic_file.h"

namespace {

constexpr const char* firstLine = "# what the Vorlund editor remembers of this folder";

bool finite(double value) { return std::isfinite(value); }

// One "name value…" line into the memory; false with what is wrong.
bool readLine(const std::string& name, std::istringstream& in, EditorMemory& memory, std::string& problem) {
  // Reads one value of whatever type it is given from the rest of the line; a failed read names
  // the setting in `problem`.
  auto number = [&](auto& value) {
    if (!(in >> value)) {
      problem = "\"" + name + "\" needs a number";
      return false;
    }
    return true;
  };
  // Flags are written as 0 or 1; 2 or -1 are refused rather than taken as true.
  auto flag = [&](bool& value) {
    int n = 0;
    if (!number(n)) return false;
    if (n != 0 && n != 1) {
      problem = "\"" + name + "\" is 0 or 1";
      return false;
    }
    value = n == 1;
    return true;
  };
  if (name == "row") {
    if (!number(memory.row)) return false;
    if (!finite(memory.row) || memory.row < 0) {
      problem = "the row must be 0 or more";
      return false;
    }
  } else if (name == "paused") {
    if (!flag(memory.paused)) return false;
  } else if (name == "timeline_height") {
    if (!number(memory.sizes.timelineHeight)) return false;
  } else if (name == "inspector_width") {
    if (!number(memory.sizes.inspectorWidth)) return false;
  } else if (name == "view") {
    if (!number(memory.viewFirstRow) || !number(memory.viewRowsPerPixel)) return false;
    // Rows a pixel may be 0, the default for the whole demo; only negative or non-finite values
    // are refused.
    if (!finite(memory.viewFirstRow) || !finite(memory.viewRowsPerPixel) || memory.viewRowsPerPixel < 0) {
      problem = "the view needs a first row and a positive number of rows a pixel";
      return false;
    }
  } else if (name == "snap") {
    std::string word;
    in >> word;
    const std::optional<RowSnap> snap = rowSnapNamed(word);
    if (!snap) {
      problem = "snap is row, beat or bar, not \"" + word + "\"";
      return false;
    }
    memory.snap = *snap;
  } else if (name == "curves") {
    if (!flag(memory.curves)) return false;
  } else if (name == "bands") {
    if (!flag(memory.bands)) return false;
  } else if (name == "track_scroll") {
    if (!number(memory.trackScroll)) return false;
  } else if (name == "folded") {
    // Every remaining word is a group name, so this line never trips the leftover check; repeated
    // "folded" lines add up, and a bare one adds nothing.
    std::string group;
    while (in >> group) memory.folded.insert(group);
  } else if (name == "loop") {
    if (!flag(memory.looping) || !number(memory.loopFirst) || !number(memory.loopLast)) return false;
    if (memory.loopFirst < 0 || memory.loopLast < memory.loopFirst) {
      problem = "the loop needs a first row of 0 or more and a last row after it";
      return false;
    }
  } else if (name == "render_size") {
    std::string size;
    in >> size;
    char x = 0;
    std::istringstream wh(size);
    // One word such as 1280x720: width, the letter x, height, both even and at least 2; 1281x720
    // or 1280*720 are refused.
    if (!(wh >> memory.renderWidth >> x >> memory.renderHeight) || x != 'x' || memory.renderWidth < 2 ||
        memory.renderHeight < 2 || memory.renderWidth % 2 != 0 || memory.renderHeight % 2 != 0) {
      problem = "the render size is WxH, both even, not \"" + size + "\"";
      return false;
    }
  } else {
    // Returning here also skips the leftover check, so an unknown line's values are never looked
    // at.
    return true;  // a name it does not know is from a later editor: left for that one
  }
  // A word left after the values makes the line wrong, e.g. "paused 1 0".
  std::string rest;
  if (in >> rest) {
    problem = "\"" + name + "\" has more than it needs: \"" + rest + "\"";
    return false;
  }
  return true;
}

}  // namespace

std::filesystem::path editorMemoryPath(const std::filesystem::path& folder) { return folder / editorMemoryName; }

std::string editorMemoryText(const EditorMemory& m) {
  std::ostringstream out;
  // Twelve significant digits, so values read back close to what was written; the default six
  // would turn a row of 1234.5678 into 1234.57.
  out.precision(12);
  out << firstLine << "\n";
  out << "row " << m.row << "\n";
  out << "paused " << (m.paused ? 1 : 0) << "\n";
  out << "timeline_height " << m.sizes.timelineHeight << "\n";
  out << "inspector_width " << m.sizes.inspectorWidth << "\n";
  out << "view " << m.viewFirstRow << " " << m.viewRowsPerPixel << "\n";
  out << "snap " << nameOf(m.snap) << "\n";
  out << "curves " << (m.curves ? 1 : 0) << "\n";
  out << "bands " << (m.bands ? 1 : 0) << "\n";
  out << "track_scroll " << m.trackScroll << "\n";
  out << "folded";
  for (const std::string& group : m.folded) out << " " << group;
  out << "\n";
  out << "loop " << (m.looping ? 1 : 0) << " " << m.loopFirst << " " << m.loopLast << "\n";
  out << "render_size " << m.renderWidth << "x" << m.renderHeight << "\n";
  return out.str();
}

bool parseEditorMemory(const std::string& text, EditorMemory& memory, std::string& problem) {
  EditorMemory read;
  std::istringstream lines(text);
  std::string line;
  // Blank and comment lines are counted too, so the number in a problem matches the line in the
  // file.
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string name;
    in >> name;
    if (name.empty()) continue;
    std::string what;
    // Small letters and underscores only; a digit or a capital in the name stops the whole parse.
    const bool aName = std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
    if (!aName) {
      problem = "line " + std::to_string(number) + ": not a setting (a name of small letters, then its value)";
      return false;
    }
    if (!readLine(name, in, read, what)) {
      problem = "line " + std::to_string(number) + ": " + what;
      return false;
    }
  }
  memory = std::move(read);
  return true;
}

std::optional<EditorMemory> readEditorMemory(const std::filesystem::path& file, std::string& problem) {
  problem.clear();
  const DataFile data = readDataFile(file, DataFileKind::Other);
  if (data.state == DataFileState::Missing) return std::nullopt;
  if (data.state == DataFileState::Refused) {
    problem = "cannot read " + file.string() + ": " + data.reason;
    return std::nullopt;
  }
  EditorMemory memory;
  std::string what;
  // The problem reads as the path, then the line number and what is wrong.
  if (!parseEditorMemory(std::string(data.bytes.begin(), data.bytes.end()), memory, what)) {
    problem = file.string() + " " + what;
    return std::nullopt;
  }
  return memory;
}

bool writeEditorMemory(const std::filesystem::path& file, const EditorMemory& memory, std::string& error) {
  const std::string text = editorMemoryText(memory);
  // The string's bytes go out as a span of unsigned bytes, without a terminator.
  return writeFileAtomically(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}
