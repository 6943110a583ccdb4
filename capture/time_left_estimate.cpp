#include "capture/time_left_estimate.h"

#include <algorithm>
#include <map>

TimeLeftEstimate::TimeLeftEstimate(std::int64_t frames)
    : TimeLeftEstimate(std::vector<int>(static_cast<std::size_t>(std::max<std::int64_t>(frames, 0)), 0), {}) {}

TimeLeftEstimate::TimeLeftEstimate(const std::vector<int>& kinds, const std::vector<double>& drawSeconds)
    : drawSeconds_(drawSeconds) {
  drawSeconds_.resize(kinds.size(), 0.0);
  std::map<int, int> indexOf;
  kindOfFrame_.reserve(kinds.size());
  for (std::size_t frame = 0; frame < kinds.size(); ++frame) {
    const auto [at, added] = indexOf.emplace(kinds[frame], static_cast<int>(kinds_.size()));
    if (added) kinds_.emplace_back();
    kindOfFrame_.push_back(at->second);
    Kind& kind = kinds_[static_cast<std::size_t>(at->second)];
    drawSeconds_[frame] = std::max(drawSeconds_[frame], 0.0);
    ++kind.framesLeft;
    kind.drawSecondsLeft += drawSeconds_[frame];
  }
}

void TimeLeftEstimate::update(std::int64_t done, double seconds) {
  done = std::clamp<std::int64_t>(done, done_, frames());
  if (done == done_) return;
  // Frames arrive one at a time; a few together share their time evenly.
  const double each = std::max(seconds - seconds_, 0.0) / static_cast<double>(done - done_);
  for (std::int64_t frame = done_; frame < done; ++frame) {
    const auto at = static_cast<std::size_t>(frame);
    Kind& kind = kinds_[static_cast<std::size_t>(kindOfFrame_[at])];
    const double extra = each - drawSeconds_[at];
    --kind.framesLeft;
    kind.drawSecondsLeft -= drawSeconds_[at];
    ++kind.framesDone;
    kind.extraSecondsDone += extra;
    extraSecondsDone_ += extra;
  }
  done_ = done;
  seconds_ = std::max(seconds, seconds_);
}

double TimeLeftEstimate::secondsLeft() const {
  if (done_ == 0) return frames() == 0 ? 0.0 : -1.0;
  const double meanExtra = extraSecondsDone_ / static_cast<double>(done_);
  double left = 0;
  for (const Kind& kind : kinds_) {
    if (kind.framesLeft == 0) continue;
    // Until enough of its frames are seen, the mean of all frames fills in for the rest.
    const double standIns = std::max(framesForConfidence - static_cast<double>(kind.framesDone), 0.0);
    const double extra =
        (kind.extraSecondsDone + standIns * meanExtra) / (static_cast<double>(kind.framesDone) + standIns);
    // A probe that timed a kind slower than the capture draws it gives a negative extra;
    // its frames still cost nothing less than nothing.
    left += std::max(kind.drawSecondsLeft + static_cast<double>(kind.framesLeft) * extra, 0.0);
  }
  return left;
}
