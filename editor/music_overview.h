// The music as the timeline shows it under the tracks: its waveform as peaks per pixel
// column, and a coarse spectrum in bands, row by row. Both come from the decoded music
// once (the editor decodes it beside the demo at start-up); the columns of a zoom are
// worked out once per zoom and kept, so a frame only draws them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct WavePeak {
  float low = 0;   // the lowest and highest sample of the column, -1 to 1
  float high = 0;
};

class MusicOverview {
 public:
  // Samples are gathered in buckets of this many before any zoom.
  static constexpr int bucketFrames = 64;
  static constexpr int bandCount = 8;

  // From mono samples at `rate` frames a second; rows of `rowSeconds`.
  MusicOverview(const std::vector<float>& mono, int rate, double rowSeconds);
  // Decodes an Ogg Vorbis file; null with `problem` set when it cannot.
  static std::unique_ptr<MusicOverview> decode(const std::string& path, double rowSeconds, std::string& problem);

  double rows() const { return rows_; }
  int rate() const { return rate_; }

  // The peaks of the columns of `rowsPerPixel` rows each, column k covering rows
  // [k, k + 1) × rowsPerPixel from row 0; kept for the zooms seen lately.
  const std::vector<WavePeak>& columns(double rowsPerPixel);
  // The level of each band at a row, 0 (silent, -60 dB) to 1 (full scale); rows past the
  // end give zeros. Bands from the lowest (below 80 Hz) to the highest (above 8 kHz).
  const std::array<float, bandCount>& bandsAt(int row) const;
  int bandRows() const { return static_cast<int>(bands_.size()); }
  // The same, each band measured against itself over the whole piece (its quietest
  // twentieth 0, its loudest 1) and averaged over a beat: in music that stays loud, the
  // sections still differ where their instruments differ.
  const std::array<float, bandCount>& relativeBandsAt(int row) const;
  // The lowest frequency of each band, in Hz.
  static const std::array<float, bandCount>& bandEdges();

 private:
  int rate_;
  double rowSeconds_;
  double rows_;
  std::vector<WavePeak> buckets_;
  std::vector<std::array<float, bandCount>> bands_;
  std::vector<std::array<float, bandCount>> relative_;
  std::map<double, std::vector<WavePeak>> zooms_;
};
