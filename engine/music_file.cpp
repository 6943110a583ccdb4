/*
 * Lists the places the soundtrack may be and returns the first one holding a present data file.
 * The order is the working directory, then the program's directory, then ../share/vorlund beside
 * it. The argument-free findMusicFile() first prefers the resource folder's own copy.
 */
#include "engine/music_file.h"

#include "assets/data_file.h"
#include "assets/resources.h"
#include "core/program_path.h"
#include "core/utf8_path.h"
#include "core/warning.h"

namespace fs = std::filesystem;

std::vector<fs::path> musicFileCandidates(const fs::path& workingDirectory, const fs::path& programPath) {
  std::vector<fs::path> candidates{workingDirectory / musicFileName};
  // With no known program path, only the working-directory candidate is listed.
  if (!programPath.empty()) {
    const fs::path programDir = programPath.parent_path();
    candidates.push_back(programDir / musicFileName);
    candidates.push_back(programDir / ".." / "share" / "vorlund" / musicFileName);
  }
  return candidates;
}

namespace {

bool isRegularFile(const fs::path& path) { return checkDataFile(path).state == DataFileState::Present; }

}  // namespace

std::string findMusicFile(const fs::path& workingDirectory, const fs::path& programPath) {
  const auto candidates = musicFileCandidates(workingDirectory, programPath);
  // A hit in the working directory keeps the relative name rather than the joined path.
  if (isRegularFile(candidates.front())) return musicFileName;
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    if (isRegularFile(candidates[i])) return utf8FromPath(candidates[i].lexically_normal());
  }
  return musicFileName;
}

std::string findMusicFile() {
  std::error_code error;
  // If the working directory can't be read, the path stays empty, so the first candidate is just
  // the relative name.
  const fs::path workingDirectory = fs::current_path(error);
  const std::string programsOwn = findMusicFile(workingDirectory, programPath());
  // A data folder (--data) brings its own soundtrack when it has one, as data/ does.
  if (!resourceFolder().empty()) {
    const fs::path inFolder = resourceFolder() / dataFolderMusicName;
    const DataFile check = checkDataFile(inFolder);
    if (check.state == DataFileState::Present) return utf8FromPath(inFolder);
    // Only a refused file is warned about; an absent one falls back silently.
    if (check.state == DataFileState::Refused) {
      warn("cannot read %s: %s; using %s", utf8FromPath(inFolder).c_str(), check.reason.c_str(), programsOwn.c_str());
    }
  }
  return programsOwn;
}
