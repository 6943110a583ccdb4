// libvorbisenc / libvorbisfile glue.
#include "vorbis_io.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <memory>

namespace music {
namespace {

// Used as the unique_ptr deleter, so fclose runs on every return path from encodeVorbis.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// Writes the header, then the body; the result is true only when both were written in full.
bool writePage(FILE* f, const ogg_page& page) {
  return std::fwrite(page.header, 1, page.header_len, f) == static_cast<size_t>(page.header_len) &&
         std::fwrite(page.body, 1, page.body_len, f) == static_cast<size_t>(page.body_len);
}

}  // namespace

// The steps run in this order: the three headers on pages of their own, the audio in chunks, then
// an empty write that ends the stream. The loop stops once a page flagged end-of-stream has been
// written or a write fails. right must hold at least left.size() samples.
bool encodeVorbis(const std::string& path, const std::vector<float>& left,
                  const std::vector<float>& right, float quality, int serial) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  vorbis_info info;
  vorbis_info_init(&info);
  // Two channels at 44100 Hz are fixed here, whatever the input. By this point fopen with "wb" has
  // already created the output file, and it stays empty on this failure.
  if (vorbis_encode_init_vbr(&info, 2, 44100, quality) != 0) {
    std::fprintf(stderr, "the Vorbis encoder refused quality %.2f\n", quality);
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", "Vorlund");
  vorbis_comment_add_tag(&comment, "ARTIST", "Vorlund music_generator");

  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  // Once ok turns false, the && skips every later writePage, and the main loop stops too.
  bool ok = true;
  {
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Audio starts on a fresh page, as the format asks.
    while (ogg_stream_flush(&stream, &page) != 0) ok = ok && writePage(file.get(), page);
  }

  const size_t total = left.size();
  // Samples go to the encoder at most 4096 per channel at a time.
  const size_t chunk = 4096;
  size_t done = 0;
  bool endOfStream = false;
  while (!endOfStream && ok) {
    if (done < total) {
      const size_t n = std::min(chunk, total - done);
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        buffer[0][i] = left[done + i];
        buffer[1][i] = right[done + i];
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      done += n;
    } else {
      vorbis_analysis_wrote(&dsp, 0);  // marks the end; the last granule position trims the tail
    }
    // Each ready block is analysed and passed through bitrate management, which may release any
    // number of packets. Pages appear only when libogg has filled one or reached the end of the
    // stream, so the output lags the input.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream, &page) != 0) {
          ok = ok && writePage(file.get(), page);
          if (ogg_page_eos(&page)) endOfStream = true;
        }
      }
    }
  }

  // Teardown runs in reverse order of setup, with info cleared last because the encoder state was
  // built from it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  if (!ok) std::fprintf(stderr, "writing %s failed\n", path.c_str());
  return ok;
}

// Reads until ov_read_float returns 0. Any negative return abandons the decode and reports
// failure, leaving whatever was already appended in out.
bool decodeVorbis(const std::string& path, PcmStereo& out) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) {
    std::fprintf(stderr, "cannot open %s as Ogg Vorbis\n", path.c_str());
    return false;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  out.sampleRate = static_cast<int>(info->rate);
  out.channels = info->channels;
  // The total only sizes the reservation; a result of zero or less skips it.
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  out.left.clear();
  out.right.clear();
  if (total > 0) {
    out.left.reserve(total);
    out.right.reserve(total);
  }
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == 0) break;
    if (n < 0) {
      std::fprintf(stderr, "decoding %s failed (%ld)\n", path.c_str(), n);
      ov_clear(&vf);
      return false;
    }
    for (long i = 0; i < n; ++i) {
      out.left.push_back(pcm[0][i]);
      // A mono file is copied into both sides, and any channels after the second are dropped.
      out.right.push_back(out.channels > 1 ? pcm[1][i] : pcm[0][i]);
    }
  }
  ov_clear(&vf);
  return true;
}

}  // namespace music
