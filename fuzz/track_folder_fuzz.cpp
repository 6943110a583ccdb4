// The editor's track folder on arbitrary files: a track file and its autosave, written from
// the input into a folder of this process's own, then Load, the autosaves' restore and a
// Save read back. Whatever the files hold, a track takes the keys of a file that decodes
// (and drops its autosave) and keeps its own otherwise, an autosave that does not decode
// is moved aside (never lost), and what Save writes loads back unchanged.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "editor/track_edits.h"
#include "editor/track_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path& scratch() {
  static const fs::path folder = [] {
    std::string name = (fs::temp_directory_path() / "vorlund-track-folder-fuzz-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) std::abort();
    return fs::path(name);
  }();
  return folder;
}

void write(const fs::path& path, std::span<const std::uint8_t> bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

bool decodes(std::span<const std::uint8_t> bytes, std::vector<SyncKey>& keys) {
  return decodeTrackFile(bytes, keys) == TrackFileRead::Read;
}

// Says which property broke before the abort, so a crash report names it.
void check(bool holds, unsigned line = __builtin_LINE()) {
  if (holds) return;
  std::fprintf(stderr, "track_folder_fuzz: the check on line %u does not hold\n", line);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte says which files exist, the second where the input splits between them.
  const bool withFile = (data[0] & 1) != 0;
  const bool withAutosave = (data[0] & 2) != 0;
  const std::span<const std::uint8_t> rest(data + 2, size - 2);
  const std::size_t split = rest.size() * data[1] / 255;
  const std::span<const std::uint8_t> fileBytes = rest.first(split);
  const std::span<const std::uint8_t> autosaveBytes = rest.subspan(split);

  std::error_code error;
  fs::remove_all(scratch() / "tracks", error);
  const TrackFolder folder(scratch(), [](const std::string& name) { return fs::path("tracks") / (name + ".track"); });
  const std::vector<SyncKey> own{{0, 1.0f, 0}, {32, 2.0f, 1}};
  SyncTrack track{"fuzzed", own};
  TrackEdits edits({{"fuzzed", &track}});
  if (withFile) write(folder.fileOf("fuzzed"), fileBytes);
  if (withAutosave) write(folder.autosaveOf("fuzzed"), autosaveBytes);

  std::string message;
  std::vector<SyncKey> fileKeys;
  const bool fileDecodes = withFile && decodes(fileBytes, fileKeys);
  check(folder.load(edits, message) == (fileDecodes ? 1 : 0));
  check(sameKeys(track.keys, fileDecodes ? orderedKeys(fileKeys) : own));
  // A track read from its file gave up its unsaved changes, so their autosave went with them.
  if (fileDecodes) check(!fs::exists(fs::symlink_status(folder.autosaveOf("fuzzed"), error)));
  const bool autosaveKept = withAutosave && !fileDecodes;

  const std::vector<SyncKey> beforeRestore = track.keys;
  std::vector<SyncKey> autosaveKeys;
  const bool autosaveDecodes = autosaveKept && decodes(autosaveBytes, autosaveKeys);
  std::vector<std::string> problems;
  folder.restoreAutosaves(edits, problems);
  check(sameKeys(track.keys, autosaveDecodes ? orderedKeys(autosaveKeys) : beforeRestore));
  // A broken autosave is said once and moved aside, never left to be deleted by a save.
  const bool brokenAutosave = autosaveKept && !autosaveDecodes;
  check(problems.size() == (brokenAutosave ? 1u : 0u));
  if (brokenAutosave) {
    check(!fs::exists(folder.autosaveOf("fuzzed"), error));
    fs::path aside = folder.autosaveOf("fuzzed");
    aside += ".broken-1";
    check(fs::exists(aside, error));
  }

  // What is saved reads back as it was.
  const std::vector<SyncKey> saved = track.keys;
  check(folder.save(edits, message));
  track.keys = own;
  check(folder.load(edits, message) == 1);
  check(sameKeys(track.keys, saved));
  check(!edits.hasUnsaved());
  return 0;
}
