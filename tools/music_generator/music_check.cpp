// The --check report. The bass level is computed as the demo does it: a 2048-sample real FFT
// with a Hann window of the mono mix, bins scaled by 2 / sum(window), lowest seven bins summed,
// sampled 60 times a second.
#include "music_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "dsp.h"
#include "timeline.h"
#include "vorbis_io.h"

namespace music {
namespace {

// Zero or negative input returns -999, so silence prints as a finite number.
double toDb(double x) { return x > 0.0 ? 20.0 * std::log10(x) : -999.0; }

// A file whose peak is below this level fails the check as silent.
constexpr double kSilentBelowDb = -60.0;

// Computes only DFT bins 0 to 6 directly, from precomputed cosine and sine tables. Bin k sits at k
// times the sample rate divided by 2048.
class BassMeter {
 public:
  static constexpr int kSize = 2048;
  static constexpr int kBins = 7;

  BassMeter() {
    double sum = 0.0;
    for (int n = 0; n < kSize; ++n) {
      // This is a periodic Hann window (divided by kSize, not kSize - 1). Its sum is 1024, so
      // scale_ is 1/512.
      window_[n] = 0.5 - 0.5 * std::cos(2.0 * kPi * n / kSize);
      sum += window_[n];
    }
    scale_ = 2.0 / sum;
    for (int k = 0; k < kBins; ++k)
      for (int n = 0; n < kSize; ++n) {
        cos_[k][n] = std::cos(2.0 * kPi * k * n / kSize);
        sin_[k][n] = std::sin(2.0 * kPi * k * n / kSize);
      }
  }

  // Bass level of the 2048 samples that end at sample `end`.
  double level(const PcmStereo& pcm, int64_t end) const {
    // The window ends just before sample end. Samples before 0 or past the file count as zero, so
    // the first readings are partly silence.
    std::array<double, kSize> x{};
    for (int n = 0; n < kSize; ++n) {
      const int64_t i = end - kSize + n;
      if (i >= 0 && i < static_cast<int64_t>(pcm.left.size()))
        x[n] = 0.5 * (pcm.left[i] + pcm.right[i]) * window_[n];
    }
    double sum = 0.0;
    for (int k = 0; k < kBins; ++k) {
      double re = 0.0, im = 0.0;
      for (int n = 0; n < kSize; ++n) {
        re += x[n] * cos_[k][n];
        im -= x[n] * sin_[k][n];
      }
      // Bin 0 is scaled like the others, so a constant offset reads as twice its value.
      sum += scale_ * std::sqrt(re * re + im * im);
    }
    return sum;
  }

 private:
  std::array<double, kSize> window_{};
  std::array<std::array<double, kSize>, kBins> cos_{}, sin_{};
  double scale_ = 0.0;
};

// Rows are half-open: a reading at row r belongs to the section when fromRow <= r < toRow.
struct Section {
  const char* name;
  double fromRow, toRow;
};

// Returns the larger channel difference between samples a and b. They need not be neighbours: the
// seam compares the last sample with the restart sample.
double maxJump(const PcmStereo& pcm, int64_t a, int64_t b) {
  return std::max(std::fabs(pcm.left[b] - pcm.left[a]), std::fabs(pcm.right[b] - pcm.right[a]));
}

}  // namespace

int checkMusic(const std::string& path) {
  PcmStereo pcm;
  if (!decodeVorbis(path, pcm)) return 1;
  const int64_t n = static_cast<int64_t>(pcm.left.size());
  const int64_t restart = restartSample();
  const int64_t expected = fileSamples();
  bool ok = true;

  std::printf("file              %s\n", path.c_str());
  std::printf("format            %d Hz, %d channels\n", pcm.sampleRate, pcm.channels);
  // A failed check only clears ok, so the rest of the report is still printed.
  if (pcm.sampleRate != kSampleRate || pcm.channels != 2) ok = false;
  std::printf("duration          %lld samples, %.6f s (expected %lld samples)\n",
              static_cast<long long>(n), static_cast<double>(n) / kSampleRate,
              static_cast<long long>(expected));
  std::printf("rows              %.4f (%.4f rows = %.2f bars after the restart row %d)\n",
              n / kSamplesPerRow, n / kSamplesPerRow - kRestartRow,
              (n / kSamplesPerRow - kRestartRow) / kRowsPerBar, kRestartRow);
  if (n != expected) ok = false;
  // The seam checks read 2048 samples after the restart and 2048 before the end. Requiring restart
  // + 4096 keeps both ranges inside the file.
  if (n <= restart + 4096) {
    std::printf("too short to check\n");
    return 1;
  }

  double peak = 0.0, sumSquares = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    peak = std::max({peak, static_cast<double>(std::fabs(pcm.left[i])),
                     static_cast<double>(std::fabs(pcm.right[i]))});
    sumSquares += static_cast<double>(pcm.left[i]) * pcm.left[i] +
                  static_cast<double>(pcm.right[i]) * pcm.right[i];
  }
  // The RMS is averaged over both channels, which gives 2n values.
  const double rms = std::sqrt(sumSquares / (2.0 * n));
  // Silence would leave the demo without a beat: the bass never moves.
  const bool silent = toDb(peak) < kSilentBelowDb;
  std::printf("peak              %.2f dBFS (%.4f)%s\n", toDb(peak), peak,
              toDb(peak) > -1.0 ? "  ** above -1 dBFS **" : silent ? "  ** silent **" : "");
  std::printf("rms               %.2f dBFS\n", toDb(rms));
  if (toDb(peak) > -1.0 || silent) ok = false;

  // Sample-to-sample jumps: the loop seam against the jumps the music makes anyway.
  std::vector<float> jumps;
  jumps.reserve(n);
  for (int64_t i = 1; i < n; ++i) jumps.push_back(static_cast<float>(maxJump(pcm, i - 1, i)));
  std::vector<float> sorted = jumps;
  // Each call partially reorders the same copy; nth_element works from any order, so the calls can
  // follow one another. With 1,000,001 jumps, q = 0.99 gives k = 990000.
  auto quantile = [&](double q) {
    const size_t k = static_cast<size_t>(q * (sorted.size() - 1));
    std::nth_element(sorted.begin(), sorted.begin() + k, sorted.end());
    return sorted[k];
  };
  const double median = quantile(0.5), p99 = quantile(0.99), p999 = quantile(0.999);
  const double largest = *std::max_element(jumps.begin(), jumps.end());
  double localBefore = 0.0, localAfter = 0.0;
  // Looks at the pairs from (n-2048, n-2047) up to (n-2, n-1), the last ones played before the
  // jump back.
  for (int64_t i = n - 2048; i < n - 1; ++i) localBefore = std::max(localBefore, maxJump(pcm, i, i + 1));
  for (int64_t i = restart; i < restart + 2048; ++i) localAfter = std::max(localAfter, maxJump(pcm, i, i + 1));
  // This is the step the player makes when it goes from the last sample back to the restart
  // sample.
  const double seam = maxJump(pcm, n - 1, restart);
  // The seam must not jump further than the music does on either side of it, or the
  // restart clicks.
  const bool seamClicks = seam > std::max(localBefore, localAfter);
  std::printf("loop seam         last sample -> sample %lld: jump %.5f%s\n",
              static_cast<long long>(restart), seam, seamClicks ? "  ** larger than the jumps around it **" : "");
  if (seamClicks) ok = false;
  std::printf("                  values L %.5f -> %.5f, R %.5f -> %.5f\n", pcm.left[n - 1],
              pcm.left[restart], pcm.right[n - 1], pcm.right[restart]);
  std::printf("typical jumps     median %.5f, 99%% %.5f, 99.9%% %.5f, largest %.5f\n", median, p99,
              p999, largest);
  std::printf("near the seam     largest jump in the last 2048 samples %.5f, in the 2048 after the restart %.5f\n",
              localBefore, localAfter);
  // The ordinary step into the restart sample during the first pass, printed for comparison only.
  std::printf("intro -> body     sample %lld -> %lld: jump %.5f\n", static_cast<long long>(restart - 1),
              static_cast<long long>(restart), maxJump(pcm, restart - 1, restart));

  // Bass level as the demo measures it, per section of the script.
  const BassMeter meter;
  const std::array<Section, 6> sections = {{{"intro", 0, 96},
                                            {"main", 96, 1856},
                                            {"break", 1856, 1896},
                                            {"return", 1896, 1916},
                                            {"drop..end", 1916, 1944},
                                            {"whole", 0, 1944}}};
  std::vector<double> levels, rows;
  // Readings come every 1/60 s, with the window end rounded to the nearest sample. The loop stops
  // once the end passes the file.
  for (double t = 0.0;; t += 1.0 / 60.0) {
    const int64_t end = static_cast<int64_t>(std::llround(t * kSampleRate));
    if (end > n) break;
    levels.push_back(meter.level(pcm, end));
    // Each reading is tagged with the row at the end of its window, so a reading reflects up to
    // 2048 earlier samples.
    rows.push_back(static_cast<double>(end) / kSamplesPerRow);
  }
  std::printf("bass level        (sum of bins 0-6 of the 2048-point spectrum, 60 readings per second)\n");
  std::printf("  %-10s %8s %8s %8s %10s\n", "section", "mean", "min", "max", "rms dBFS");
  for (const Section& s : sections) {
    // lo starts at 1e9; a section with no readings prints 0 for its mean and minimum.
    double sum = 0.0, lo = 1e9, hi = 0.0;
    int count = 0;
    for (size_t k = 0; k < levels.size(); ++k) {
      if (rows[k] < s.fromRow || rows[k] >= s.toRow) continue;
      sum += levels[k];
      lo = std::min(lo, levels[k]);
      hi = std::max(hi, levels[k]);
      ++count;
    }
    const int64_t a = static_cast<int64_t>(s.fromRow * kSamplesPerRow);
    // The RMS range is clamped to the file length. The max(1, ...) below avoids dividing by zero
    // for an empty range.
    const int64_t b = std::min<int64_t>(n, static_cast<int64_t>(s.toRow * kSamplesPerRow));
    double sq = 0.0;
    for (int64_t i = a; i < b; ++i)
      sq += static_cast<double>(pcm.left[i]) * pcm.left[i] + static_cast<double>(pcm.right[i]) * pcm.right[i];
    std::printf("  %-10s %8.4f %8.4f %8.4f %10.2f\n", s.name, count ? sum / count : 0.0,
                count ? lo : 0.0, hi, toDb(std::sqrt(sq / std::max<int64_t>(1, 2 * (b - a)))));
  }
  // How the bass level moves within a beat during the main part (8 rows a beat).
  std::array<double, 8> phaseSum{};
  std::array<int, 8> phaseCount{};
  for (size_t k = 0; k < levels.size(); ++k) {
    if (rows[k] < 128 || rows[k] >= 1856) continue;
    // Row 133.7 gives phase 5. The loop above starts at row 128, later than the main section's 96.
    const int phase = static_cast<int>(std::fmod(rows[k], 8.0));
    phaseSum[phase] += levels[k];
    ++phaseCount[phase];
  }
  std::printf("  main part by row within the beat (reading taken at the end of the window):\n   ");
  for (int p = 0; p < 8; ++p) std::printf(" %d:%.3f", p, phaseSum[p] / std::max(1, phaseCount[p]));
  std::printf("\n");
  std::printf("result            %s\n", ok ? "ok" : "FAILED");
  // Returns 0 only when every check above passed. A failed decode and a file that is too short
  // have already returned 1.
  return ok ? 0 : 1;
}

}  // namespace music
