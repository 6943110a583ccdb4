// Renders the whole piece to the exact sample layout of the file: intro, then one pass of the
// loop body whose last sample continues into its own first sample.
#pragma once

#include "vorbis_io.h"

namespace music {

struct RenderReport {
  double wrapMismatch = 0.0;  // largest difference between two consecutive passes after the seam
  double gain = 1.0;          // master gain applied to reach the target peak
};

// Fills pcm with fileSamples() stereo samples whose peak is targetPeakDb; the loudest peaks
// of the mix are limited by up to limiterDriveDb.
RenderReport renderPiece(PcmStereo& pcm, double targetPeakDb, double limiterDriveDb);

}  // namespace music
