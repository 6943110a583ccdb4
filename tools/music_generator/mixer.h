// The mixing desk: long stereo buffers for the instrument groups and the effect sends, on one
// continuous timeline. Instruments add into them; effects and the master section read them.
#pragma once

#include <cstdint>
#include <vector>

namespace music {

class StereoBuffer {
 public:
  explicit StereoBuffer(int64_t length = 0) : left(length, 0.0f), right(length, 0.0f) {}
  int64_t size() const { return static_cast<int64_t>(left.size()); }
  void add(int64_t i, double l, double r) {
    if (i < 0 || i >= size()) return;
    left[i] += static_cast<float>(l);
    right[i] += static_cast<float>(r);
  }

  std::vector<float> left, right;
};

enum class BusId { Drums, Bass, Music, ReverbSend, DelaySend, Count };

// Where a voice goes: its group, level, stereo position and how much it feeds the effects.
struct Placement {
  BusId bus = BusId::Music;
  double gain = 1.0;
  double pan = 0.0;
  double reverb = 0.0;
  double delay = 0.0;
};

class Mixer {
 public:
  explicit Mixer(int64_t length);

  int64_t length() const { return length_; }
  StereoBuffer& bus(BusId id) { return buses_[static_cast<int>(id)]; }

  // Adds one stereo sample of a voice, already panned, at sample i with its sends.
  void write(const Placement& p, int64_t i, double left, double right);
  // Adds one mono sample of a voice, panned by the placement.
  void writeMono(const Placement& p, int64_t i, double x);

 private:
  int64_t length_;
  std::vector<StereoBuffer> buses_;
};

}  // namespace music
