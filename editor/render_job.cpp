/*
 * Prepares and watches one render of a row range by a child copy of the program. start() makes a
 * temporary folder, writes the request's tracks into it, links the rest of the data folder beside
 * them and launches the child with arguments built from the request. poll() has to be called again
 * and again: it drains the child's output into the percent and message and, once the child has
 * ended, settles the final state and deletes the folder. cancel() only interrupts the child, and a
 * later poll() still decides how the job ended.
 */
#include "editor/render_job.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/demo_state.h"
#include "editor/atomic_file.h"
#include "editor/content_link.h"

namespace {

namespace fs = std::filesystem;

// Seconds on a steady clock, so the elapsed render time, taken as a difference, does not jump when
// the wall clock changes; the epoch itself has no meaning.
double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The rest of the data folder, as links: shaders, drawings and music play as they are.
bool linkFolderContent(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code code;
  for (const fs::directory_entry& entry : fs::directory_iterator(from, code)) {
    const std::string name = entry.path().filename().string();
    // tracks is skipped because start() writes the editor's own tracks there, and hidden entries
    // are left out.
    if (name == "tracks" || name.empty() || name[0] == '.') continue;
    const fs::path absolute = fs::absolute(entry.path(), code);
    // The code is checked right after each link, so the message names the entry that could not be
    // linked.
    linkContent(absolute, to / name, code);
    if (code) {
      error = "cannot link " + entry.path().string() + " into the render's folder: " + code.message();
      return false;
    }
  }
  // A directory_iterator that cannot open `from` sets `code` and yields no entries, so a missing
  // or unreadable data folder is reported here.
  if (code) {
    error = "cannot read " + from.string() + ": " + code.message();
    return false;
  }
  return true;
}

}  // namespace

fs::path renderFileName(const fs::path& dataFolder, int firstRow, int lastRow) {
  auto lastName = [](fs::path path) {
    path = path.lexically_normal();
    // lexically_normal keeps a trailing separator as an empty filename, so "mydemo/" is named
    // through its parent.
    if (path.filename().empty()) path = path.parent_path();  // "mydemo/"
    return path.filename().string();
  };
  std::string name = lastName(dataFolder);
  // "." or ".." name nothing by themselves, so the absolute path is used instead: "." inside
  // /home/x/mydemo gives mydemo.
  if (name.empty() || name == "." || name == "..") name = lastName(fs::absolute(dataFolder));
  // A root folder has no last component even when absolute, so a fixed name is used.
  if (name.empty()) name = "vorlund";
  return name + "-rows-" + std::to_string(firstRow) + "-" + std::to_string(lastRow) + ".mp4";
}

double rowSeconds(int row) { return static_cast<double>(row) * static_cast<double>(rowDuration); }

std::vector<std::string> renderArguments(const RenderRequest& request, const fs::path& folder) {
  char from[32];
  char to[32];
  std::snprintf(from, sizeof from, "%.6f", rowSeconds(request.firstRow));
  // The end is where the row after lastRow begins, so lastRow is rendered to its end: rows 96 to
  // 223 run from rowSeconds(96) to rowSeconds(224).
  std::snprintf(to, sizeof to, "%.6f", rowSeconds(request.lastRow + 1));
  return {"--data",   folder.string(), "--cut", request.cut,
          "--window", std::to_string(request.width) + "x" + std::to_string(request.height),
          "--from",   from,            "--to",  to,
          "--capture", request.output.string()};
}

std::optional<int> captureProgressPercent(const std::string& line) {
  int percent = 0;
  char sign = 0;
  // %c reads the character right after the number and it has to be '%': "capture 35%" gives 35,
  // while "capture 35 frames" gives nothing.
  if (std::sscanf(line.c_str(), "capture %d%c", &percent, &sign) == 2 && sign == '%') return percent;
  return std::nullopt;
}

RenderJob::~RenderJob() { removeFolder(); }

void RenderJob::removeFolder() {
  if (folder_.empty()) return;
  std::error_code error;
  // Errors are ignored and folder_ is cleared either way, so a second call does nothing.
  fs::remove_all(folder_, error);  // the links go, not what they point at
  folder_.clear();
}

bool RenderJob::start(const RenderRequest& request, const fs::path& program, std::string& error) {
  if (running()) {
    error = "a render is running already";
    return false;
  }
  // Any folder left from an earlier job goes before a new one is made.
  removeFolder();
  folder_ = makeTemporaryFolder("vorlund-render", error);
  if (folder_.empty()) return false;
  for (const auto& [name, keys] : request.tracks) {
    // Each track goes where a data folder keeps it, so the child reads the editor's keys, unsaved
    // ones included, instead of the files on disk.
    if (!writeFileAtomically(folder_ / request.trackPath(name), encodeTrackFile(keys), error)) {
      removeFolder();
      return false;
    }
  }
  // An empty data folder means the demo's own content plays, so nothing is linked.
  if (!request.dataFolder.empty() && !linkFolderContent(request.dataFolder, folder_, error)) {
    removeFolder();
    return false;
  }
  if (!process_.start(program.string(), renderArguments(request, folder_), error)) {
    removeFolder();
    return false;
  }
  // State is reset only once the child is up; a failed start leaves the previous job's outcome
  // showing.
  state_ = State::Running;
  percent_ = 0;
  cancelled_ = false;
  output_ = request.output;
  message_.clear();
  started_ = now();
  seconds_ = 0;
  return true;
}

namespace {

// The child is this program: its lines start as the editor's own do, which says nothing here.
std::string withoutProgramName(std::string line) {
  constexpr std::string_view prefix = "vorlund: ";
  // rfind at position 0 is a starts-with test; other lines are kept whole.
  if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
  return line;
}

}  // namespace

void RenderJob::poll() {
  if (state_ != State::Running) return;
  for (std::string line : process_.takeLines()) {
    line = withoutProgramName(std::move(line));
    // Every line becomes the message; a progress line also moves percent_.
    if (const std::optional<int> percent = captureProgressPercent(line)) {
      percent_ = *percent;
      message_ = line;
    } else {
      message_ = line;
    }
  }
  // Updated on each poll while running; afterwards poll returns early, so the time taken stays
  // fixed.
  seconds_ = now() - started_;
  if (process_.running()) return;
  // Lines can arrive between the drain above and the child's end, so they are drained once more;
  // progress lines are not shown here, so the message ends on the child's last words.
  for (std::string line : process_.takeLines()) {
    line = withoutProgramName(std::move(line));
    if (!captureProgressPercent(line)) message_ = line;
  }
  const int status = process_.exitStatus();
  // Cancellation wins over the exit status, so an interrupted capture that exits with 0 still
  // counts as cancelled.
  if (cancelled_) {
    state_ = State::Cancelled;
  } else if (status == 0) {
    state_ = State::Finished;
    percent_ = 100;
  } else {
    state_ = State::Failed;
    // A child that said nothing still leaves a reason, such as "the render ended with exit status
    // 1".
    if (message_.empty()) message_ = "the render ended with exit status " + std::to_string(status);
  }
  removeFolder();
}

void RenderJob::cancel() {
  if (state_ != State::Running) return;
  cancelled_ = true;
  // The state stays Running until poll() sees the child end.
  process_.interrupt();
}
