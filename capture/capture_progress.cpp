/*
 * Turns frame counts into a progress line and prints it to the given stream, either redrawn in
 * place or as plain lines. Each update first feeds the count to the time-left estimate and then
 * decides whether to print; line does the clamping and formatting. finish must follow the last
 * update so that later output starts on a fresh line.
 */
#include "capture/capture_progress.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Rounds to whole seconds, negatives to 0: under an hour it gives m:ss, e.g. 125.4 s gives 2:05,
// from an hour h:mm:ss, e.g. 3725 s gives 1:02:05.
std::string clockText(double seconds) {
  const long whole = std::lround(std::max(seconds, 0.0));
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  }
  return text;
}

}  // namespace

// total_ is at least 1, so update never divides by zero.
CaptureProgress::CaptureProgress(TimeLeftEstimate estimate, bool terminal, std::FILE* out)
    : estimate_(std::move(estimate)),
      total_(std::max<std::int64_t>(estimate_.frames(), 1)),
      terminal_(terminal),
      out_(out) {}

// Clamps `done` into 0..total, so the percent stays within 0..100; e.g. 150 of 600 frames in 10 s
// gives 25%, 15.0 fps. The rate reads 0 until some time has passed.
std::string CaptureProgress::line(std::int64_t done, std::int64_t total, double seconds, double secondsLeft) {
  total = std::max<std::int64_t>(total, 1);
  done = std::clamp<std::int64_t>(done, 0, total);
  const int percent = static_cast<int>(done * 100 / total);
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
  const std::string left = secondsLeft >= 0 ? clockText(secondsLeft) : "?";
  char text[160];
  std::snprintf(text, sizeof text, "capture %3d%%  %lld/%lld frames  %.1f fps  %s left", percent,
                static_cast<long long>(done), static_cast<long long>(total), rate, left.c_str());
  return text;
}

void CaptureProgress::update(std::int64_t done, double seconds) {
  estimate_.update(done, seconds);
  if (terminal_) {
    // A few redraws a second are enough to read, and cost nothing.
    if (done < total_ && drawn_ && seconds - lastDrawn_ < 0.25) return;
    lastDrawn_ = seconds;
    drawn_ = true;
    // Reaching the total always redraws, so the last line shows 100%; \r returns to the line's
    // start and \033[K clears what a longer earlier line left.
    std::fprintf(out_, "\r%s\033[K", line(done, total_, seconds, estimate_.secondsLeft()).c_str());
  } else {
    // The step runs from 0 to 20: e.g. 130 of 600 frames gives 130*20/600 = 4. Step 0 never
    // prints, and a step equal to the last printed one is skipped.
    const int step = static_cast<int>(std::clamp<std::int64_t>(done, 0, total_) * 20 / total_);
    if (step == lastStep_ || (step == 0 && done < total_)) return;
    lastStep_ = step;
    std::fprintf(out_, "%s\n", line(done, total_, seconds, estimate_.secondsLeft()).c_str());
  }
  std::fflush(out_);
}

void CaptureProgress::finish() {
  // Only a drawn terminal line needs ending; clearing drawn_ stops a second call from printing
  // another newline.
  if (terminal_ && drawn_) {
    std::fputc('\n', out_);
    std::fflush(out_);
    drawn_ = false;
  }
}
