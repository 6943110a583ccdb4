// Folds the channels of an Ogg Vorbis file into the stereo pair the device plays. Vorbis
// fixes the order of up to eight channels (mono; L R; L C R; FL FR RL RR; FL C FR RL RR;
// 5.1 with the LFE last; 6.1; 7.1), an order SDL's own channel layouts do not share, so
// the fold happens here: front channels go to their side, centre and surround channels
// to both at -3 dB, the LFE is left out, and each side is scaled so that its weights add
// up to one and nothing clips. Nine channels and more have no defined order: each counts
// alike on both sides.
#pragma once

// `channels` holds `channelCount` planes of `frames` samples; `stereo` receives `frames`
// interleaved pairs.
void mixDownToStereo(const float* const* channels, int channelCount, long frames, float* stereo);
