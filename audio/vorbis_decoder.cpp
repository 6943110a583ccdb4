// Ogg Vorbis decoding through libvorbisfile, reading the file with stdio or from memory.
//
// [SECTION] Reading a file or bytes in memory
// [SECTION] Opening
// [SECTION] Decoding
#include "audio/vorbis_decoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "audio/channel_mixdown.h"
#include "audio/fault_guard.h"
#include "audio/file_open.h"

// [SECTION] Reading a file or bytes in memory

struct VorbisDecoder::MemoryFile {
  std::vector<std::uint8_t> bytes;
  std::size_t position = 0;
};

namespace {

size_t readFile(void* buffer, size_t size, size_t count, void* file) {
  return std::fread(buffer, size, count, static_cast<FILE*>(file));
}

int seekFile(void* file, ogg_int64_t offset, int whence) { return seekFile64(static_cast<FILE*>(file), offset, whence); }

int closeFile(void* file) { return std::fclose(static_cast<FILE*>(file)); }

long tellFile(void* file) { return static_cast<long>(tellFile64(static_cast<FILE*>(file))); }

const ov_callbacks stdioCallbacks = {readFile, seekFile, closeFile, tellFile};

using MemoryFile = VorbisDecoder::MemoryFile;

size_t readMemory(void* buffer, size_t size, size_t count, void* source) {
  auto* memory = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  const std::size_t left = memory->bytes.size() - memory->position;
  const std::size_t elements = std::min(count, left / size);
  if (elements > 0) std::memcpy(buffer, memory->bytes.data() + memory->position, elements * size);
  memory->position += elements * size;
  return elements;
}

// Positions outside the bytes are refused, as a file refuses a negative one.
int seekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* memory = static_cast<MemoryFile*>(source);
  const auto size = static_cast<ogg_int64_t>(memory->bytes.size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = static_cast<ogg_int64_t>(memory->position);
  } else if (whence == SEEK_END) {
    base = size;
  } else if (whence != SEEK_SET) {
    return -1;
  }
  if (offset < -base || offset > size - base) return -1;
  memory->position = static_cast<std::size_t>(base + offset);
  return 0;
}

int closeMemory(void*) { return 0; }  // the decoder owns the bytes

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->position); }

const ov_callbacks memoryCallbacks = {readMemory, seekMemory, closeMemory, tellMemory};

// [SECTION] Opening

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

AudioError reportRefusal(int openResult, const std::string& path) {
  if (openResult == OV_EREAD) return reportAudioError(AudioError::FileOpen, "cannot read " + quoted(path));
  return reportAudioError(AudioError::FileFormat, quoted(path) + " is not an Ogg Vorbis file");
}

}  // namespace

std::unique_ptr<VorbisDecoder> VorbisDecoder::create(const std::string& path, AudioError& error) {
  std::unique_ptr<VorbisDecoder> decoder;
  try {
    decoder.reset(new VorbisDecoder);
    decoder->file_ = std::make_unique<OggVorbis_File>();
    decoder->path_ = path;
  } catch (const std::bad_alloc&) {
    error = reportAudioError(AudioError::Memory, "out of memory opening " + quoted(path));
    return nullptr;
  }
  return decoder;
}

template <typename Call>
bool VorbisDecoder::callLibrary(Call&& call) {
  if (damaged_) return false;
  // From the first call on, the library holds state that only ov_clear releases.
  fileOpen_ = true;
  if (withoutFault(call)) return true;
  damaged_ = true;
  reportAudioError(AudioError::FileFormat, quoted(path_) + " is damaged: decoding it failed");
  return false;
}

std::unique_ptr<VorbisDecoder> VorbisDecoder::open(const std::string& path, AudioError& error) {
  std::unique_ptr<VorbisDecoder> decoder = create(path, error);
  if (!decoder) return nullptr;
  FILE* file = openForReading(path);
  if (!file) {
    error = reportAudioError(AudioError::FileOpen,
                             "cannot open " + quoted(path) + ": " + std::strerror(errno));
    return nullptr;
  }
  int opened = 0;
  const auto open = [&] { opened = ov_open_callbacks(file, decoder->file_.get(), nullptr, 0, stdioCallbacks); };
  if (!decoder->callLibrary(open)) {
    error = AudioError::FileFormat;  // the file is closed with the rest
    return nullptr;
  }
  if (opened != 0) {
    decoder->fileOpen_ = false;
    std::fclose(file);  // vorbisfile leaves the file to us when it refuses it
    error = reportRefusal(opened, path);
    return nullptr;
  }
  error = decoder->checkStream();
  return error == AudioError::None ? std::move(decoder) : nullptr;
}

std::unique_ptr<VorbisDecoder> VorbisDecoder::openMemory(std::vector<std::uint8_t> bytes, const std::string& name,
                                                         AudioError& error) {
  std::unique_ptr<VorbisDecoder> decoder = create(name, error);
  if (!decoder) return nullptr;
  try {
    decoder->memory_ = std::make_unique<MemoryFile>(MemoryFile{std::move(bytes), 0});
  } catch (const std::bad_alloc&) {
    error = reportAudioError(AudioError::Memory, "out of memory opening " + quoted(name));
    return nullptr;
  }
  int opened = 0;
  const auto open = [&] {
    opened = ov_open_callbacks(decoder->memory_.get(), decoder->file_.get(), nullptr, 0, memoryCallbacks);
  };
  if (!decoder->callLibrary(open)) {
    error = AudioError::FileFormat;
    return nullptr;
  }
  if (opened != 0) {
    decoder->fileOpen_ = false;
    error = reportRefusal(opened, name);
    return nullptr;
  }
  error = decoder->checkStream();
  return error == AudioError::None ? std::move(decoder) : nullptr;
}

AudioError VorbisDecoder::checkStream() {
  OggVorbis_File* vf = file_.get();
  if (!ov_seekable(vf)) return reportAudioError(AudioError::FileFormat, quoted(path_) + " cannot be searched");
  // A chained file may change its format between links, but positions count frames at
  // one rate: every link must have the first one's.
  const vorbis_info* first = ov_info(vf, 0);
  for (long link = 0; link < std::max(1L, ov_streams(vf)); ++link) {
    const vorbis_info* info = ov_info(vf, static_cast<int>(link));
    if (!info || !first || info->rate != first->rate || info->rate <= 0 || info->channels < 1) {
      return reportAudioError(AudioError::Format,
                              quoted(path_) + ": its parts differ in sample rate or have no channels");
    }
  }
  rate_ = static_cast<int>(first->rate);
  ogg_int64_t total = -1;
  if (!callLibrary([&] { total = ov_pcm_total(vf, -1); })) return AudioError::FileFormat;
  if (total < 0) return reportAudioError(AudioError::FileFormat, quoted(path_) + " has no known length");
  // The length comes from the last page, which a damaged file can set to anything; more
  // than a day is no soundtrack, and beyond it positions in bytes would overflow.
  const ogg_int64_t longestFrames = ogg_int64_t{24} * 3600 * rate_;
  if (total > longestFrames) {
    return reportAudioError(AudioError::FileFormat,
                            quoted(path_) + " claims to last " + std::to_string(total / rate_ / 3600) +
                                " hours, more than a day: it is damaged");
  }
  lengthFrames_ = total;
  return AudioError::None;
}

// [SECTION] Decoding

VorbisDecoder::~VorbisDecoder() {
  if (fileOpen_) ov_clear(file_.get());
}

bool VorbisDecoder::seek(std::int64_t frame) {
  if (frame < 0 || frame > lengthFrames_ || damaged_) return false;
  if (frame == frame_) return true;
  int result = -1;
  if (!callLibrary([&] { result = ov_pcm_seek(file_.get(), frame); }) || result != 0) return false;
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
    long got = 0;
    if (!callLibrary([&] { got = ov_read_float(file_.get(), &channels, frames - done, &link); })) break;
    if (got == OV_HOLE && ++holes < 64) continue;
    if (got <= 0) break;
    const vorbis_info* info = ov_info(file_.get(), link);
    mixDownToStereo(channels, info ? info->channels : 1, got, stereo + 2 * done);
    done += static_cast<int>(got);
  }
  if (!damaged_) frame_ = ov_pcm_tell(file_.get());
  return done;
}
