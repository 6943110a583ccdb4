// Ogg Vorbis decoding through libvorbisfile, reading the file with stdio.
#include "audio/vorbis_decoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "audio/channel_mixdown.h"

namespace {

size_t readFile(void* buffer, size_t size, size_t count, void* file) {
  return std::fread(buffer, size, count, static_cast<FILE*>(file));
}

// 64-bit offsets, so long files seek correctly where long is 32 bits.
int seekFile(void* file, ogg_int64_t offset, int whence) {
#if defined(_WIN32)
  return _fseeki64(static_cast<FILE*>(file), offset, whence);
#else
  return fseeko(static_cast<FILE*>(file), static_cast<off_t>(offset), whence);
#endif
}

int closeFile(void* file) { return std::fclose(static_cast<FILE*>(file)); }

long tellFile(void* file) {
#if defined(_WIN32)
  return static_cast<long>(_ftelli64(static_cast<FILE*>(file)));
#else
  return static_cast<long>(ftello(static_cast<FILE*>(file)));
#endif
}

const ov_callbacks stdioCallbacks = {readFile, seekFile, closeFile, tellFile};

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

std::unique_ptr<VorbisDecoder> VorbisDecoder::open(const std::string& path, AudioError& error) {
  std::unique_ptr<VorbisDecoder> decoder;
  try {
    decoder.reset(new VorbisDecoder);
    decoder->file_ = std::make_unique<OggVorbis_File>();
  } catch (const std::bad_alloc&) {
    error = reportAudioError(AudioError::Memory, "out of memory opening " + quoted(path));
    return nullptr;
  }
  decoder->path_ = path;

  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = reportAudioError(AudioError::FileOpen,
                             "cannot open " + quoted(path) + ": " + std::strerror(errno));
    return nullptr;
  }
  const int opened = ov_open_callbacks(file, decoder->file_.get(), nullptr, 0, stdioCallbacks);
  if (opened != 0) {
    std::fclose(file);  // vorbisfile leaves the file to us when it refuses it
    if (opened == OV_EREAD) {
      error = reportAudioError(AudioError::FileOpen, "cannot read " + quoted(path));
    } else {
      error = reportAudioError(AudioError::FileFormat, quoted(path) + " is not an Ogg Vorbis file");
    }
    return nullptr;
  }
  decoder->fileOpen_ = true;

  OggVorbis_File* vf = decoder->file_.get();
  if (!ov_seekable(vf)) {
    error = reportAudioError(AudioError::FileFormat, quoted(path) + " cannot be searched");
    return nullptr;
  }
  // A chained file may change its format between links, but positions count frames at
  // one rate: every link must have the first one's.
  const vorbis_info* first = ov_info(vf, 0);
  for (long link = 0; link < std::max(1L, ov_streams(vf)); ++link) {
    const vorbis_info* info = ov_info(vf, static_cast<int>(link));
    if (!info || !first || info->rate != first->rate || info->rate <= 0 || info->channels < 1) {
      error = reportAudioError(AudioError::Format,
                               quoted(path) + ": its parts differ in sample rate or have no channels");
      return nullptr;
    }
  }
  decoder->rate_ = static_cast<int>(first->rate);
  const ogg_int64_t total = ov_pcm_total(vf, -1);
  if (total < 0) {
    error = reportAudioError(AudioError::FileFormat, quoted(path) + " has no known length");
    return nullptr;
  }
  decoder->lengthFrames_ = total;
  error = AudioError::None;
  return decoder;
}

VorbisDecoder::~VorbisDecoder() {
  if (fileOpen_) ov_clear(file_.get());
}

bool VorbisDecoder::seek(std::int64_t frame) {
  if (frame < 0 || frame > lengthFrames_) return false;
  if (frame == frame_) return true;
  if (ov_pcm_seek(file_.get(), frame) != 0) return false;
  frame_ = frame;
  return true;
}

int VorbisDecoder::read(float* stereo, int frames) {
  int done = 0;
  // A damaged stretch (a hole) is skipped; a read error ends the stream.
  int holes = 0;
  while (done < frames) {
    float** channels = nullptr;
    int link = 0;
    const long got = ov_read_float(file_.get(), &channels, frames - done, &link);
    if (got == OV_HOLE && ++holes < 64) continue;
    if (got <= 0) break;
    const vorbis_info* info = ov_info(file_.get(), link);
    mixDownToStereo(channels, info ? info->channels : 1, got, stereo + 2 * done);
    done += static_cast<int>(got);
  }
  frame_ = ov_pcm_tell(file_.get());
  return done;
}
