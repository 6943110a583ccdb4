// Device-less decoding at a set position.
#include "audio/offline_music.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "audio/pcm_format.h"
#include "audio/vorbis_decoder.h"

// Decoder failures are reported by its own open; only allocating the object is caught here.
std::unique_ptr<OfflineMusic> OfflineMusic::open(const std::string& path, AudioError& error) {
  std::unique_ptr<VorbisDecoder> decoder = VorbisDecoder::open(path, error);
  if (!decoder) return nullptr;
  try {
    return std::unique_ptr<OfflineMusic>(new OfflineMusic(std::move(decoder)));
  } catch (const std::bad_alloc&) {
    error = reportAudioError(AudioError::Memory, "out of memory opening \"" + path + "\"");
    return nullptr;
  }
}

OfflineMusic::OfflineMusic(std::unique_ptr<VorbisDecoder> decoder)
    : decoder_(std::move(decoder)),
      window_(2 * spectrumFftSize),
      mono_(spectrumFftSize),
      recent_(2 * spectrumFftSize) {}

OfflineMusic::~OfflineMusic() = default;

int OfflineMusic::rate() const { return decoder_->rate(); }

std::int64_t OfflineMusic::length() const { return bytesOfFrames(decoder_->lengthFrames()); }

AudioError OfflineMusic::setPosition(std::int64_t bytes) {
  if (bytes < 0 || framesOfBytes(bytes) > decoder_->lengthFrames()) {
    return reportAudioError(AudioError::Position, "position " + std::to_string(bytes) + " is outside \"" +
                                                      decoder_->path() + "\" (0 to " +
                                                      std::to_string(length()) + " bytes)");
  }
  // Rounded down to a whole frame: byte 10 becomes frame 2, stored as byte 8.
  position_ = bytesOfFrames(framesOfBytes(bytes));
  return AudioError::None;
}

void OfflineMusic::spectrum(float* bins) {
  // The window ends at the position, so near the start it reaches before frame 0 and decode fills
  // that part with zeros.
  decode(framesOfBytes(position_) - spectrumFftSize, spectrumFftSize, window_.data());
  for (int i = 0; i < spectrumFftSize; ++i) mono_[i] = 0.5f * (window_[2 * i] + window_[2 * i + 1]);
  analyser_.analyse(mono_.data(), bins);
}

std::vector<float> OfflineMusic::readFloat(std::int64_t fromByte, std::int64_t toByte) {
  const std::int64_t first = std::clamp<std::int64_t>(framesOfBytes(fromByte), 0, decoder_->lengthFrames());
  // last is clamped to no less than first, so a reversed or out-of-range span gives an empty
  // vector instead of a negative size.
  const std::int64_t last = std::clamp<std::int64_t>(framesOfBytes(toByte), first, decoder_->lengthFrames());
  std::vector<float> stereo(2 * static_cast<std::size_t>(last - first));
  decode(first, last - first, stereo.data());
  return stereo;
}

std::vector<std::int16_t> OfflineMusic::readInt16(std::int64_t fromByte, std::int64_t toByte) {
  const std::vector<float> stereo = readFloat(fromByte, toByte);
  std::vector<std::int16_t> pcm(stereo.size());
  std::transform(stereo.begin(), stereo.end(), pcm.begin(), toInt16);
  return pcm;
}

void OfflineMusic::decode(std::int64_t first, std::int64_t count, float* stereo) {
  // Frames before 0, past the end, or not delivered by a failing decoder all stay silent.
  std::fill(stereo, stereo + 2 * count, 0.0f);
  const std::int64_t begin = std::max<std::int64_t>(first, 0);
  const std::int64_t end = std::min(first + count, decoder_->lengthFrames());
  std::int64_t frame = begin;

  // Whatever of the span was decoded last time is copied, the rest decoded after it.
  const std::int64_t recentEnd = recentFirst_ + recentCount_;
  // Example: with frames 100 to 199 cached and a span from 150, frames 150 to 199 are copied and
  // decoding goes on from 200.
  if (frame >= recentFirst_ && frame < recentEnd) {
    const std::int64_t reused = std::min(end, recentEnd) - frame;
    std::memcpy(stereo + 2 * (frame - first), recent_.data() + 2 * (frame - recentFirst_),
                static_cast<std::size_t>(2 * reused) * sizeof(float));
    frame += reused;
  }
  if (frame >= end) return;
  // Consecutive windows and spans usually continue where the decoder stopped, so no seek is
  // needed; a failed seek leaves the rest zero.
  if (decoder_->frame() != frame && !decoder_->seek(frame)) return;
  while (frame < end) {
    // At most 65536 frames per read so the count fits read's int; a read that returns nothing ends
    // the loop with the rest left zero.
    const int want = static_cast<int>(std::min<std::int64_t>(end - frame, 1 << 16));
    const int got = decoder_->read(stereo + 2 * (frame - first), want);
    if (got <= 0) break;
    frame += got;
  }

  // Keep the tail of what the span holds now, for the next request.
  const std::int64_t keep = std::min<std::int64_t>(frame - begin, spectrumFftSize);
  recentFirst_ = frame - keep;
  recentCount_ = keep;
  std::memcpy(recent_.data(), stereo + 2 * (recentFirst_ - first), static_cast<std::size_t>(2 * keep) * sizeof(float));
}
