/*
 * Builds the timeline's view of the music at construction: min/max buckets of 64 samples for the
 * waveform, eight band levels per row from a spectrum, and relative levels derived from those.
 * decode() reads the file through OfflineMusic ten seconds at a time, mixes it to mono and hands
 * it to the constructor. columns() merges buckets into one peak per pixel column for a zoom and
 * keeps up to eight zooms, keyed by rows per pixel. bandsAt() and relativeBandsAt() look up a row
 * and give zeros outside the piece.
 */
#include "editor/music_overview.h"

#include <algorithm>
#include <cmath>

#include "audio/offline_music.h"
#include "audio/pcm_format.h"
#include "audio/spectrum_analyser.h"

namespace {

// The number of zooms whose columns are kept at once.
constexpr std::size_t zoomsKept = 8;
// Levels map linearly from -60 dB (0) to 0 dB (1).
constexpr float quietest = -60.0f;  // dB that the bands show as nothing

// The lowest frequency of each band; the last band runs up to half the sample rate.
const std::array<float, MusicOverview::bandCount> edges = {0, 80, 200, 500, 1000, 2000, 4000, 8000};

// Each band between its own 5th and 95th percentile over the rows, averaged over a beat.
std::vector<std::array<float, MusicOverview::bandCount>> relativeLevels(
    const std::vector<std::array<float, MusicOverview::bandCount>>& bands) {
  // The averaging window covers rows row-4 to row+3: row 10 averages rows 6 to 13, row 2 rows 0 to
  // 5, and it is cut at the end.
  constexpr int beatRows = 8;
  std::vector<std::array<float, MusicOverview::bandCount>> relative(bands.size());
  if (bands.empty()) return relative;
  for (std::size_t band = 0; band < MusicOverview::bandCount; ++band) {
    std::vector<float> sorted;
    for (const auto& levels : bands) sorted.push_back(levels[band]);
    std::sort(sorted.begin(), sorted.end());
    // With 200 rows these are sorted[10] and sorted[189]; with fewer than 20 rows they are the
    // band's minimum and maximum.
    const float low = sorted[sorted.size() / 20];
    const float high = sorted[sorted.size() - 1 - sorted.size() / 20];
    // A band that never changes would give a zero span; the floor keeps the division finite.
    const float span = std::max(high - low, 1e-3f);
    for (std::size_t row = 0; row < bands.size(); ++row) {
      const std::size_t first = row >= beatRows / 2 ? row - beatRows / 2 : 0;
      const std::size_t last = std::min(bands.size(), row + beatRows / 2);
      float sum = 0;
      for (std::size_t r = first; r < last; ++r) sum += bands[r][band];
      const float mean = sum / static_cast<float>(last - first);
      // A beat's mean can fall outside the percentiles, hence the clamp to 0..1.
      relative[row][band] = std::clamp((mean - low) / span, 0.0f, 1.0f);
    }
  }
  return relative;
}

}  // namespace

const std::array<float, MusicOverview::bandCount>& MusicOverview::bandEdges() { return edges; }

MusicOverview::MusicOverview(const std::vector<float>& mono, int rate, double rowSeconds)
    : rate_(std::max(rate, 1)), rowSeconds_(rowSeconds) {
  // A fractional count of rows: 441000 samples at 44100 Hz in rows of 0.125 s make 80 rows.
  rows_ = static_cast<double>(mono.size()) / rate_ / rowSeconds_;
  buckets_.reserve(mono.size() / bucketFrames + 1);
  for (std::size_t first = 0; first < mono.size(); first += bucketFrames) {
    const auto last = std::min(mono.size(), first + bucketFrames);
    // The last bucket may hold fewer than 64 samples; each bucket keeps its lowest and highest
    // sample.
    const auto [low, high] = std::minmax_element(mono.begin() + static_cast<std::ptrdiff_t>(first),
                                                 mono.begin() + static_cast<std::ptrdiff_t>(last));
    buckets_.push_back({*low, *high});
  }

  // The bands of each row: the spectrum of the samples that lead up to the row's middle.
  SpectrumAnalyser analyser;
  std::vector<float> window(spectrumFftSize);
  std::vector<float> bins(spectrumBins);
  // The frequency width of one spectrum bin: the sample rate divided by the transform's size.
  const double binHz = static_cast<double>(rate_) / spectrumFftSize;
  // Rounding up gives a partial last row its own bands.
  const int rowCount = static_cast<int>(std::ceil(rows_));
  bands_.resize(static_cast<std::size_t>(std::max(rowCount, 0)));
  for (int row = 0; row < rowCount; ++row) {
    const auto middle = static_cast<std::int64_t>((row + 0.5) * rowSeconds_ * rate_);
    for (int i = 0; i < spectrumFftSize; ++i) {
      // The window holds the transform's length of samples just before the row's middle, with
      // zeros where it reaches before the start or past the end.
      const std::int64_t at = middle - spectrumFftSize + i;
      window[static_cast<std::size_t>(i)] =
          at >= 0 && at < static_cast<std::int64_t>(mono.size()) ? mono[static_cast<std::size_t>(at)] : 0.0f;
    }
    analyser.analyse(window.data(), bins.data());
    std::array<float, bandCount>& levels = bands_[static_cast<std::size_t>(row)];
    for (int band = 0; band < bandCount; ++band) {
      const double from = edges[static_cast<std::size_t>(band)];
      const double to = band + 1 < bandCount ? edges[static_cast<std::size_t>(band + 1)] : rate_ / 2.0;
      // The loudest bin of the band: a steady tone reads the same in a wide band as in a narrow one.
      float loudest = 0;
      // Bin 0 is skipped, and the band stops at its upper edge or at the last bin.
      for (int bin = std::max(1, static_cast<int>(from / binHz)); bin < spectrumBins && bin * binHz < to; ++bin) {
        loudest = std::max(loudest, bins[static_cast<std::size_t>(bin)]);
      }
      // A bin value of 0.1 gives -20 dB, which maps to (-20 + 60) / 60 = 0.67.
      const float db = loudest > 0 ? 20.0f * std::log10(loudest) : quietest;
      levels[static_cast<std::size_t>(band)] = std::clamp((db - quietest) / -quietest, 0.0f, 1.0f);
    }
  }
  relative_ = relativeLevels(bands_);
}

std::unique_ptr<MusicOverview> MusicOverview::decode(const std::string& path, double rowSeconds,
                                                     std::string& problem) {
  AudioError error = AudioError::None;
  std::unique_ptr<OfflineMusic> music = OfflineMusic::open(path, error);
  if (!music) {
    problem = "cannot decode " + path + " for the waveform";
    return nullptr;
  }
  // The decoder's length is in bytes, turned into frames for the loop.
  const std::int64_t frames = framesOfBytes(music->length());
  std::vector<float> mono;
  mono.reserve(static_cast<std::size_t>(frames));
  // Ten seconds at a time: the whole piece in stereo floats would be large for nothing.
  const std::int64_t chunk = 10 * static_cast<std::int64_t>(music->rate());
  for (std::int64_t first = 0; first < frames; first += chunk) {
    const std::vector<float> stereo = music->readFloat(bytesOfFrames(first), bytesOfFrames(std::min(first + chunk, frames)));
    // Each interleaved left/right pair is averaged into one mono sample; an odd trailing sample is
    // dropped.
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) mono.push_back(0.5f * (stereo[i] + stereo[i + 1]));
  }
  return std::make_unique<MusicOverview>(mono, music->rate(), rowSeconds);
}

const std::vector<WavePeak>& MusicOverview::columns(double rowsPerPixel) {
  // Zooms are matched on the exact double, so any other value of rowsPerPixel makes a new entry.
  if (auto it = zooms_.find(rowsPerPixel); it != zooms_.end()) return it->second;
  // When eight zooms are kept, the map's first entry, the one with the smallest rowsPerPixel, is
  // erased to make room.
  if (zooms_.size() >= zoomsKept) zooms_.erase(zooms_.begin());
  std::vector<WavePeak>& peaks = zooms_[rowsPerPixel];
  // At 0.5 rows per pixel, rows of 0.125 s and 48000 Hz, a column spans 0.5 × 0.125 × 48000 / 64 =
  // 46.875 buckets.
  const double bucketsPerColumn = rowsPerPixel * rowSeconds_ * rate_ / bucketFrames;
  const auto count = static_cast<std::size_t>(std::ceil(static_cast<double>(buckets_.size()) / bucketsPerColumn));
  peaks.resize(count);
  for (std::size_t column = 0; column < count; ++column) {
    const auto first = static_cast<std::size_t>(static_cast<double>(column) * bucketsPerColumn);
    // A column narrower than a bucket still shows the bucket it lies in.
    const auto last = std::clamp(static_cast<std::size_t>(static_cast<double>(column + 1) * bucketsPerColumn),
                                 first + 1, buckets_.size());
    // The peak starts inverted so the first bucket replaces it; a column still inverted after the
    // loop becomes a flat zero.
    WavePeak peak{1, -1};
    for (std::size_t b = first; b < last; ++b) {
      peak.low = std::min(peak.low, buckets_[b].low);
      peak.high = std::max(peak.high, buckets_[b].high);
    }
    if (peak.low > peak.high) peak = {};
    peaks[column] = peak;
  }
  return peaks;
}

const std::array<float, MusicOverview::bandCount>& MusicOverview::relativeBandsAt(int row) const {
  // A static array of zeros, so a row outside the piece can still be returned by reference.
  static const std::array<float, bandCount> silence{};
  if (row < 0 || row >= static_cast<int>(relative_.size())) return silence;
  return relative_[static_cast<std::size_t>(row)];
}

const std::array<float, MusicOverview::bandCount>& MusicOverview::bandsAt(int row) const {
  static const std::array<float, bandCount> silence{};
  if (row < 0 || row >= static_cast<int>(bands_.size())) return silence;
  return bands_[static_cast<std::size_t>(row)];
}
