/*
 * Stores full snapshots as one binary file per frame, in a folder per key under a cache root
 * chosen from the environment. open resolves the root, creates the key's folder and marks it used.
 * keep writes a snapshot to a side file, renames it into place, then trims other folders to the
 * byte cap. framesAtOrBefore lists frames from file names, and read parses one file back, checking
 * each count against limits and the file's size; fields are raw, in the host's byte order.
 */
#include "engine/snapshot_cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char magic[8] = {'V', 'O', 'R', 'S', 'N', 'A', 'P', '1'};
constexpr const char* suffix = ".snapshot";

// A set VORLUND_CACHE wins even when empty, which turns the cache off like "off" or "0"; only when
// it is unset do XDG_CACHE_HOME and then HOME apply, each skipped when empty.
std::optional<fs::path> cacheRoot() {
  const char* chosen = std::getenv("VORLUND_CACHE");
  if (chosen != nullptr) {
    const std::string value = chosen;
    if (value.empty() || value == "off" || value == "0") return std::nullopt;
    return fs::path(value);
  }
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg != '\0') return fs::path(xdg) / "vorlund";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return fs::path(home) / ".cache" / "vorlund";
  }
  return std::nullopt;
}

fs::path fileOf(const fs::path& folder, std::int64_t frame) {
  return folder / ("frame-" + std::to_string(frame) + suffix);
}

// Each piece is an 8-byte length followed by its bytes, the layout takeBytes reads.
void putBytes(std::ofstream& out, const std::vector<std::uint8_t>& bytes) {
  const std::uint64_t size = bytes.size();
  out.write(reinterpret_cast<const char*>(&size), sizeof size);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// `left` is the whole file's size: a stored length above it cannot be real and is refused before
// the vector is allocated, so a damaged length never asks for a huge buffer.
bool takeBytes(std::ifstream& in, SavedBytes& piece, std::uintmax_t left) {
  std::uint64_t size = 0;
  if (!in.read(reinterpret_cast<char*>(&size), sizeof size) || size > left) return false;
  std::vector<std::uint8_t> bytes(size);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return false;
  piece = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  return true;
}

}  // namespace

// Each byte is XORed in, then multiplied, so byte order matters; passing an earlier result as
// `hash` continues it across calls.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t hash) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

// The last short block sets the fail state, but gcount still gives its length, so the tail is
// hashed before the loop stops. A file that will not open skips the loop and returns `hash`
// unchanged.
std::uint64_t hashFile(const fs::path& file, std::uint64_t hash) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> block(1 << 16);
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    hash = hashBytes(block.data(), static_cast<std::size_t>(in.gcount()), hash);
  }
  return hash;
}

std::optional<SnapshotCache> SnapshotCache::open(const std::string& key) {
  const std::optional<fs::path> root = cacheRoot();
  if (!root) return std::nullopt;
  std::error_code error;
  const fs::path folder = *root / key;
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder, error)) return std::nullopt;
  // The new time makes keepWithinCap treat this key as the most recently used; a failure is
  // ignored.
  fs::last_write_time(folder, fs::file_time_type::clock::now(), error);  // used now
  return SnapshotCache(folder);
}

// Frames come from file names alone. Files for frames 0, 60 and 180 with `frame` 120 give {60, 0};
// sorting over reverse iterators puts the latest first.
std::vector<std::int64_t> SnapshotCache::framesAtOrBefore(std::int64_t frame) const {
  std::vector<std::int64_t> frames;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("frame-", 0) != 0 || entry.path().extension() != suffix) continue;
    char* end = nullptr;
    const long long at = std::strtoll(name.c_str() + 6, &end, 10);
    if (end == nullptr || std::string(end) != suffix || at > frame) continue;
    frames.push_back(at);
  }
  std::sort(frames.rbegin(), frames.rend());
  return frames;
}

// Fields are read in the order keep writes them. A short read, a wrong header, a frame other than
// the one asked for, more than 1024 owners, or 0 or more than 64 surfaces gives nullopt.
std::optional<DemoSnapshot> SnapshotCache::read(std::int64_t frame) const {
  const fs::path file = fileOf(folder_, frame);
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  if (error) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  char head[sizeof magic] = {};
  DemoSnapshot snapshot;
  std::uint64_t owners = 0;
  std::uint64_t surfaces = 0;
  if (!in.read(head, sizeof head) || std::memcmp(head, magic, sizeof magic) != 0) return std::nullopt;
  if (!in.read(reinterpret_cast<char*>(&snapshot.frame), sizeof snapshot.frame) || snapshot.frame != frame) return std::nullopt;
  if (!in.read(reinterpret_cast<char*>(&snapshot.tickSeconds), sizeof snapshot.tickSeconds) ||
      !in.read(reinterpret_cast<char*>(&snapshot.drawSeconds), sizeof snapshot.drawSeconds) ||
      !in.read(reinterpret_cast<char*>(&owners), sizeof owners) || owners > 1024) {
    return std::nullopt;
  }
  snapshot.owners.resize(owners);
  for (SavedBytes& piece : snapshot.owners) {
    if (!takeBytes(in, piece, size)) return std::nullopt;
  }
  if (!in.read(reinterpret_cast<char*>(&surfaces), sizeof surfaces) || surfaces == 0 || surfaces > 64) return std::nullopt;
  snapshot.surfaces.resize(surfaces);
  for (SavedBytes& piece : snapshot.surfaces) {
    if (!takeBytes(in, piece, size)) return std::nullopt;
  }
  return snapshot;
}

bool SnapshotCache::keep(const DemoSnapshot& snapshot) {
  if (!snapshot.full()) return false;
  const fs::path file = fileOf(folder_, snapshot.frame);
  // A half-written file never sits under the real name; the rename replaces an existing snapshot
  // of the frame.
  const fs::path partial = file.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(magic, sizeof magic);
    out.write(reinterpret_cast<const char*>(&snapshot.frame), sizeof snapshot.frame);
    out.write(reinterpret_cast<const char*>(&snapshot.tickSeconds), sizeof snapshot.tickSeconds);
    out.write(reinterpret_cast<const char*>(&snapshot.drawSeconds), sizeof snapshot.drawSeconds);
    const std::uint64_t owners = snapshot.owners.size();
    out.write(reinterpret_cast<const char*>(&owners), sizeof owners);
    for (const SavedBytes& piece : snapshot.owners) putBytes(out, *piece);
    const std::uint64_t surfaces = snapshot.surfaces.size();
    out.write(reinterpret_cast<const char*>(&surfaces), sizeof surfaces);
    for (const SavedBytes& piece : snapshot.surfaces) putBytes(out, *piece);
    out.flush();
    // The state after flush covers every write above, so one check catches any of them, and the
    // side file is removed.
    if (!out) {
      std::error_code ignored;
      fs::remove(partial, ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(partial, file, error);
  if (error) {
    fs::remove(partial, error);
    return false;
  }
  keepWithinCap();
  return true;
}

void SnapshotCache::keepWithinCap() {
  // The other runs' folders, least recently used first, go until the whole fits.
  std::error_code error;
  const fs::path root = folder_.parent_path();
  struct Folder {
    fs::path path;
    fs::file_time_type used;
    std::uintmax_t bytes = 0;
  };
  std::vector<Folder> folders;
  std::uintmax_t total = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
    if (!entry.is_directory(error)) continue;
    Folder folder{entry.path(), fs::last_write_time(entry.path(), error)};
    for (const fs::directory_entry& file : fs::directory_iterator(entry.path(), error)) {
      folder.bytes += file.is_regular_file(error) ? file.file_size(error) : 0;
    }
    total += folder.bytes;
    folders.push_back(folder);
  }
  // Oldest first: with 600 MiB in all against the 512 MiB cap, an oldest folder of 100 MiB goes
  // and 500 MiB ends the loop.
  std::sort(folders.begin(), folders.end(), [](const Folder& a, const Folder& b) { return a.used < b.used; });
  for (const Folder& folder : folders) {
    if (total <= capBytes) return;
    // This run's folder is skipped even when it alone exceeds the cap, and its bytes stay in the
    // total.
    if (folder.path == folder_) continue;
    fs::remove_all(folder.path, error);
    total -= folder.bytes;
  }
}
