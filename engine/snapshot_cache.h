// Full snapshots kept on disk between offline runs. A screenshot or a capture from S draws
// every frame before its time (the trails need it); a later run of the same program on the
// same content, size and options starts from the latest snapshot before its own time
// instead of from frame 0, and its picture is the same byte for byte.
//
// Where: the folder VORLUND_CACHE names ("off" or "0": no cache), else
// $XDG_CACHE_HOME/vorlund, else ~/.cache/vorlund; one folder per run key (a hash of what
// the pictures depend on), holding one file per snapshot, each written beside its place
// and renamed into it. At most capBytes in all: the folders used least recently go first.
// A file that does not read back whole, or does not fit the content, is passed over.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/demo_snapshot.h"

class SnapshotCache {
 public:
  static constexpr std::uintmax_t capBytes = std::uintmax_t{512} << 20;

  // The cache of runs whose inputs hash to `key`; none when the cache is off or has no
  // folder to live in.
  static std::optional<SnapshotCache> open(const std::string& key);
  const std::filesystem::path& folder() const { return folder_; }

  // The frames of the snapshots it holds at or before `frame`, latest first.
  std::vector<std::int64_t> framesAtOrBefore(std::int64_t frame) const;
  // A snapshot read back; nullopt when its file is missing or damaged.
  std::optional<DemoSnapshot> read(std::int64_t frame) const;
  // Writes a full snapshot (another of the same frame is replaced); false on a failure,
  // which leaves the cache as it was.
  bool keep(const DemoSnapshot& snapshot);

 private:
  explicit SnapshotCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
  void keepWithinCap();

  std::filesystem::path folder_;
};

// 64-bit FNV-1a, continued from `hash`: the run key is made of such hashes.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull);
// A file's bytes hashed, continued from `hash` (an unreadable file hashes as empty).
std::uint64_t hashFile(const std::filesystem::path& file, std::uint64_t hash);
