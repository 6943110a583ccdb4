// What an offline run's pictures depend on, as one key for the snapshots it keeps on disk:
// the program itself (its code and the content built into it), the --data folder's files,
// the music, the cut, the size and the render scale, the scene shown alone, the plain
// path, whether the music loops, and the GL driver that draws.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/demo_runs.h"
#include "core/program_path.h"
#include "engine/music_file.h"
#include "engine/snapshot_cache.h"
#include "gfx/gl.h"
#include "gfx/plain_path.h"

namespace fs = std::filesystem;

std::string offlineRunKey(const CommandLine& options, const DemoSettings& settings) {
  // Without the program's own file the key could not tell one build from another: no cache.
  std::error_code error;
  const fs::path program = programPath();
  if (program.empty() || !fs::is_regular_file(program, error)) return {};
  std::uint64_t hash = hashFile(program, hashBytes(nullptr, 0));
  if (!options.dataFolder.empty()) {
    // The program reads through links (the editor's render links the folder's shaders,
    // drawings and music into a folder of its own), so the key does too. A folder that
    // cannot be walked whole gives no key: one that missed a file could start a run from
    // snapshots of other content.
    std::vector<fs::path> files;
    constexpr int deepest = 16;  // a link back to a folder above ends there
    fs::recursive_directory_iterator entry(
        options.dataFolder, fs::directory_options::follow_directory_symlink | fs::directory_options::skip_permission_denied,
        error);
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
      if (entry.depth() >= deepest) entry.disable_recursion_pending();
      std::error_code kind;
      if (entry->is_regular_file(kind)) files.push_back(entry->path());
    }
    if (error) return {};
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      // As the program names it, not where a link leads.
      const std::string name = file.lexically_relative(options.dataFolder).string();
      hash = hashFile(file, hashBytes(name.data(), name.size(), hash));
    }
  }
  hash = hashFile(findMusicFile(), hash);
  const int scene = options.scene.value_or(0);
  const int choices[] = {static_cast<int>(options.cut), settings.width, settings.height, scene,
                         plainPath() ? 1 : 0, settings.loop ? 1 : 0};
  hash = hashBytes(&options.renderScale, sizeof options.renderScale, hash);
  hash = hashBytes(choices, sizeof choices, hash);
  for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    if (text != nullptr) hash = hashBytes(text, std::char_traits<char>::length(text), hash);
  }
  char key[17];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
  return key;
}
