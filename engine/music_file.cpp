#include "engine/music_file.h"

#include "assets/resources.h"

namespace fs = std::filesystem;

std::vector<fs::path> musicFileCandidates(const fs::path& workingDirectory, const fs::path& programPath) {
  std::vector<fs::path> candidates{workingDirectory / musicFileName};
  if (!programPath.empty()) {
    const fs::path programDir = programPath.parent_path();
    candidates.push_back(programDir / musicFileName);
    candidates.push_back(programDir / ".." / "share" / "vorlund" / musicFileName);
  }
  return candidates;
}

std::string findMusicFile(const fs::path& workingDirectory, const fs::path& programPath) {
  const auto candidates = musicFileCandidates(workingDirectory, programPath);
  std::error_code error;
  if (fs::is_regular_file(candidates.front(), error)) return musicFileName;
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    if (fs::is_regular_file(candidates[i], error)) return candidates[i].lexically_normal().string();
  }
  return musicFileName;
}

std::string findMusicFile() {
  std::error_code error;
  // A data folder (--data) brings its own soundtrack when it has one, as data/ does.
  if (!resourceFolder().empty()) {
    const fs::path inFolder = resourceFolder() / dataFolderMusicName;
    if (fs::is_regular_file(inFolder, error)) return inFolder.string();
  }
  const fs::path workingDirectory = fs::current_path(error);
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return findMusicFile(workingDirectory, error ? fs::path() : program);
}
