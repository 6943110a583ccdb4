// The time a capture still needs, from what its frames still to come show.
//
// Each frame of the span has a kind: frames of one kind show the same scenes through the
// same transition, and cost alike. When a probe timed the drawing of frames like them
// before the capture began, each frame also has its drawing time. What a frame costs the
// capture beyond that (the read-back, the encoder, the machine's other work) is learnt as
// the frames go by, per kind: a frame still to come is counted at its drawing time plus
// the extra that its kind has cost so far. A kind not seen yet is counted at the extra of
// all frames so far, and a kind seen for fewer than framesForConfidence frames at a blend
// of the two, so that one slow first frame does not swing the figure.
//
// Without drawing times this is a running mean per kind. The mean of all frames so far
// would misjudge a span whose cheap opening is followed by an expensive tail; the kinds and
// the drawing times of the tail are what let the estimate see it coming.
#pragma once

#include <cstdint>
#include <vector>

class TimeLeftEstimate {
 public:
  // `frames` frames of one kind, with no drawing times: the time left at the mean pace.
  explicit TimeLeftEstimate(std::int64_t frames);
  // One kind per frame of the span; `drawSeconds` is empty (not timed) or holds one
  // drawing time per frame.
  TimeLeftEstimate(const std::vector<int>& kinds, const std::vector<double>& drawSeconds);

  std::int64_t frames() const { return static_cast<std::int64_t>(kindOfFrame_.size()); }

  // The first `done` frames of the span have taken `seconds` in all.
  void update(std::int64_t done, double seconds);
  // Seconds the frames not done yet will take; negative while no frame is done.
  double secondsLeft() const;

  // Frames of a kind after which its own extra alone counts for it (1 s of video).
  static constexpr double framesForConfidence = 60;

 private:
  struct Kind {
    std::int64_t framesLeft = 0;
    double drawSecondsLeft = 0;
    std::int64_t framesDone = 0;
    double extraSecondsDone = 0;  // seconds taken beyond the drawing times
  };

  std::vector<int> kindOfFrame_;  // index into kinds_
  std::vector<double> drawSeconds_;
  std::vector<Kind> kinds_;
  std::int64_t done_ = 0;
  double seconds_ = 0;
  double extraSecondsDone_ = 0;
};
