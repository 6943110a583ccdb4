// The keys picked on the timeline, by track and row, and the tracks picked by name. The
// keys a selection names may go away (an undo, a load): prune() drops those.
#pragma once

#include <compare>
#include <set>
#include <string>
#include <vector>

class TrackEdits;

struct KeyRef {
  std::string track;
  int row = 0;
  auto operator<=>(const KeyRef&) const = default;
};

class KeySelection {
 public:
  const std::set<KeyRef>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  bool contains(const KeyRef& key) const { return keys_.count(key) != 0; }

  void clear() { keys_.clear(); }
  void add(const KeyRef& key) { keys_.insert(key); }
  void toggle(const KeyRef& key);
  void set(std::set<KeyRef> keys) { keys_ = std::move(keys); }

  // The first and last rows selected; 0 when empty.
  int firstRow() const;
  int lastRow() const;
  // The tracks that hold selected keys, in name order.
  std::vector<std::string> tracks() const;

  // Drops the keys the tracks no longer have.
  void prune(const TrackEdits& edits);

 private:
  std::set<KeyRef> keys_;
};
