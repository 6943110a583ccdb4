// Live playback of a decoded stream: mixing, end handling, heard position and spectrum.
#include "audio/music_stream.h"

#include <algorithm>
#include <new>

#include "audio/audio_device.h"
#include "audio/pcm_format.h"
#include "audio/vorbis_decoder.h"

namespace {

// Set while a stream's end callback runs on the audio thread, so that setPosition from
// inside it acts directly (the device lock is already held there).
thread_local const MusicStream* streamInEndCallback = nullptr;

}  // namespace

// The decoder's own open reports and sets `error` when it fails; only the allocation of the stream
// itself is caught here.
std::unique_ptr<MusicStream> MusicStream::open(AudioDevice& device, const std::string& path, AudioError& error) {
  std::unique_ptr<VorbisDecoder> decoder = VorbisDecoder::open(path, error);
  if (!decoder) return nullptr;
  try {
    return std::unique_ptr<MusicStream>(new MusicStream(device, std::move(decoder)));
  } catch (const std::bad_alloc&) {
    error = reportAudioError(AudioError::Memory, "out of memory opening \"" + path + "\"");
    return nullptr;
  }
}

MusicStream::MusicStream(AudioDevice& device, std::unique_ptr<VorbisDecoder> decoder)
    : device_(&device), decoder_(std::move(decoder)), heardMono_(spectrumFftSize) {}

MusicStream::~MusicStream() {
  if (device_) device_->detach(this);
}

// The position is frozen at the frame last heard, so position() keeps reporting it afterwards, and
// device_ is cleared so the destructor and play() no longer touch the device.
void MusicStream::deviceClosed() {
  idleFrame_.store(history_.heardStreamFrame(), std::memory_order_relaxed);
  playing_.store(false, std::memory_order_release);
  device_ = nullptr;
}

AudioError MusicStream::play() {
  if (!device_) return reportAudioError(AudioError::NotInitialised, "no sound output to play on");
  // A second play() while playing does nothing; buffer sizes and the device rate are read only
  // after useRate succeeded.
  if (playing_.load(std::memory_order_relaxed)) return AudioError::None;
  const AudioError rateError = device_->useRate(decoder_->rate());
  if (rateError != AudioError::None) return rateError;
  try {
    mixBuffer_.assign(2 * static_cast<std::size_t>(device_->bufferFrames()), 0.0f);
    // The history starts at the decoder's current frame, which position() reports until the first
    // callback has been published.
    history_.reset(device_->bufferFrames(), device_->rate(), decoder_->frame());
  } catch (const std::bad_alloc&) {
    return reportAudioError(AudioError::Memory, "out of memory starting \"" + decoder_->path() + "\"");
  }
  ended_ = false;
  // Set so that a stream started at its very end still gets one call of the end callback.
  decodedSinceReposition_ = true;
  playing_.store(true, std::memory_order_release);
  device_->attach(this);
  return AudioError::None;
}

void MusicStream::pause() {
  if (!playing_.load(std::memory_order_acquire)) return;
  if (device_) device_->detach(this);  // no mix runs once this returns
  // The heard frame lags the decoder by what was mixed ahead; seeking the decoder back to it,
  // clamped to 0..length, makes a later play() resume at the sound last heard.
  const std::int64_t heard = std::clamp(history_.heardStreamFrame(), std::int64_t{0}, decoder_->lengthFrames());
  decoder_->seek(heard);
  ended_ = false;
  idleFrame_.store(heard, std::memory_order_relaxed);
  playing_.store(false, std::memory_order_release);
}

int MusicStream::rate() const { return decoder_->rate(); }

std::int64_t MusicStream::length() const { return bytesOfFrames(decoder_->lengthFrames()); }

std::int64_t MusicStream::position() {
  // The heard frame still lags behind the end here, so the decoder's frame is the one that
  // matters.
  if (streamInEndCallback == this) return bytesOfFrames(decoder_->frame());
  if (!playing_.load(std::memory_order_acquire)) return bytesOfFrames(idleFrame_.load(std::memory_order_relaxed));
  return bytesOfFrames(history_.heardStreamFrame());
}

AudioError MusicStream::setPosition(std::int64_t bytes) {
  const std::int64_t frame = framesOfBytes(bytes);
  // Truncating: bytes 4 to 7 all give frame 1. Exactly length() is accepted and places the stream
  // at its end.
  if (bytes < 0 || frame > decoder_->lengthFrames()) {
    return reportAudioError(AudioError::Position, "position " + std::to_string(bytes) + " is outside \"" +
                                                      decoder_->path() + "\" (0 to " +
                                                      std::to_string(length()) + " bytes)");
  }
  // The device lock is already held on this path, so the seek is direct; mixChunk sees
  // repositioned_ and keeps decoding within the same buffer.
  if (streamInEndCallback == this) {
    if (!decoder_->seek(frame)) {
      return reportAudioError(AudioError::Position, "cannot seek in \"" + decoder_->path() + "\"");
    }
    repositioned_ = true;
    return AudioError::None;
  }
  // Nothing mixes while not playing, so the decoder is moved without the lock.
  if (!playing_.load(std::memory_order_relaxed)) {
    if (!decoder_->seek(frame)) {
      return reportAudioError(AudioError::Position, "cannot seek in \"" + decoder_->path() + "\"");
    }
    idleFrame_.store(frame, std::memory_order_relaxed);
    return AudioError::None;
  }
  // The lock keeps mix() out while decoder and history change together; frames already mixed but
  // not yet heard are relabelled with the new frame.
  device_->lock();
  const bool moved = decoder_->seek(frame);
  if (moved) {
    ended_ = false;
    decodedSinceReposition_ = true;
    history_.repositioned(frame);
  }
  device_->unlock();
  if (!moved) return reportAudioError(AudioError::Position, "cannot seek in \"" + decoder_->path() + "\"");
  return AudioError::None;
}

void MusicStream::spectrum(float* bins) {
  if (playing_.load(std::memory_order_acquire)) {
    history_.heardMono(heardMono_.data(), spectrumFftSize);
  } else {
    std::fill(heardMono_.begin(), heardMono_.end(), 0.0f);
  }
  analyser_.analyse(heardMono_.data(), bins);
}

void MusicStream::mix(std::int16_t* out, int deviceFrames, bool paceByClock) {
  // Clock-paced callbacks may mix a different number of frames than the device asked for; their
  // output is silence and only the history advances.
  const int frames = history_.beginCallback(deviceFrames, paceByClock);
  if (paceByClock) std::fill(out, out + 2 * deviceFrames, std::int16_t{0});
  const float volume = volume_.load(std::memory_order_relaxed);
  // Mixing goes in chunks of one device buffer, because a catching-up callback can ask for more
  // than mixBuffer_ holds.
  const int chunkFrames = static_cast<int>(mixBuffer_.size() / 2);
  for (int done = 0; done < frames;) {
    const int count = std::min(chunkFrames, frames - done);
    mixChunk(mixBuffer_.data(), count);
    if (!paceByClock) {
      std::int16_t* chunkOut = out + 2 * done;
      for (int i = 0; i < 2 * count; ++i) chunkOut[i] = toInt16(mixBuffer_[i] * volume);
    }
    done += count;
  }
  history_.endCallback();
}

void MusicStream::mixChunk(float* stereo, int frames) {
  int done = 0;
  while (done < frames) {
    if (!ended_) {
      const std::int64_t first = decoder_->frame();
      const int got = decoder_->read(stereo + 2 * done, frames - done);
      if (got > 0) {
        for (int i = 0; i < got; ++i) {
          const float* frame = stereo + 2 * (done + i);
          // Each frame is recorded before volume, with its stream frame, so the reader can map
          // device frames back to stream positions.
          history_.record(first + i, 0.5f * (frame[0] + frame[1]));
        }
        done += got;
        decodedSinceReposition_ = true;
        continue;
      }
      // The decoder reached the end. A callback that repositions to where nothing is left
      // to decode would spin here forever, so it is asked once per decoded stretch.
      if (endCallback_ && decodedSinceReposition_) {
        // repositioned_ becomes true only through a successful setPosition from inside the
        // callback. Clearing decodedSinceReposition_ means a second end with nothing decoded ends
        // the stream rather than calling again.
        repositioned_ = false;
        streamInEndCallback = this;
        endCallback_(*this);
        streamInEndCallback = nullptr;
        if (repositioned_) {
          decodedSinceReposition_ = false;
          continue;
        }
      }
      // Stays true until play(), pause() or a setPosition from outside the callback clears it.
      ended_ = true;
    }
    const std::int64_t end = decoder_->lengthFrames();
    std::fill(stereo + 2 * done, stereo + 2 * frames, 0.0f);
    // The rest of the chunk is silence recorded at the length frame, so the heard position comes
    // to rest at length().
    for (; done < frames; ++done) history_.record(end, 0.0f);
  }
}
