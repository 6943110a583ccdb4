// Renders the whole piece to the exact sample layout of the file: intro, then one pass of the
// loop body whose last sample continues into its own first sample.
#pragma once

#include "score.h"
#include "vorbis_io.h"

namespace music {

struct RenderReport {
  double wrapMismatch = 0.0;  // largest difference between two consecutive passes after the seam
  double gain = 1.0;          // master gain applied to reach the target peak
};

struct RenderSettings {
  double targetPeakDb = -2.6;   // peak of the finished file
  double limiterDriveDb = 3.0;  // how far the loudest peaks are pushed into the limiter
  InstrumentFilter instruments;
  bool rawLevel = false;  // leave the mix at its own level, unlimited, to compare parts
};

// Fills pcm with fileSamples() stereo samples.
RenderReport renderPiece(PcmStereo& pcm, const RenderSettings& settings);

}  // namespace music
