// Test music made at test time: Ogg Vorbis files encoded with libvorbisenc from a sample
// generator (the tests write them into a ScratchFolder).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace test_music {

// sample(frame, channel) in -1..1.
using Generator = std::function<float(long frame, int channel)>;

// Turns sample generators into Ogg Vorbis files: libvorbisenc encodes the samples, and
// OggPageWriter frames the packets into Ogg pages. writeVorbis writes the three header packets
// first, then feeds the generator's samples in chunks of 4096 frames, draining the encoded packets
// after each chunk, and ends with a zero-length write. OggPageWriter keeps a CRC table and a page
// sequence number across calls, so one writer serves a whole stream.
inline const double pi = std::acos(-1.0);

// The phase is hertz times frame divided by rate, and every channel gets the same value; for
// example, 441 Hz at 44100 repeats every 100 frames.
inline Generator sine(double hertz, double amplitude = 1.0, double rate = 44100.0) {
  return [=](long frame, int) {
    return static_cast<float>(amplitude * std::sin(2.0 * pi * hertz * static_cast<double>(frame) / rate));
  };
}

inline Generator silence() {
  return [](long, int) { return 0.0f; };
}

// Ogg framing written here rather than with libogg, which the program never links
// directly: one packet per page, each page with its CRC.
class OggPageWriter {
 public:
  // Each table entry is the CRC of byte i under polynomial 0x04c11db7, computed most significant
  // bit first with no bit reflection.
  explicit OggPageWriter(FILE* out) : out_(out) {
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      crcTable_[i] = r;
    }
  }

  // `packet` must fit one page (at most 255 lacing values).
  void write(const ogg_packet& packet) {
    std::vector<unsigned char> page(27);
    const char capture[] = "OggS";
    std::copy(capture, capture + 4, page.begin());
    page[4] = 0;  // version
    // Flag 2 marks the first page of the stream and flag 4 the last; no page continues a packet,
    // since each packet gets a page of its own.
    page[5] = static_cast<unsigned char>((packet.b_o_s ? 2 : 0) | (packet.e_o_s ? 4 : 0));
    putLittleEndian(page, 6, static_cast<std::uint64_t>(packet.granulepos), 8);
    putLittleEndian(page, 14, serial, 4);
    putLittleEndian(page, 18, sequence_++, 4);
    // A 600-byte packet laces as 255, 255, 90. A 510-byte packet gets a trailing 0 to end it, and
    // an empty packet gets a single 0.
    long left = packet.bytes;
    std::vector<unsigned char> lacing;
    do {
      const long segment = std::min(left, 255L);
      lacing.push_back(static_cast<unsigned char>(segment));
      left -= segment;
      if (segment < 255) break;
    } while (true);
    page[26] = static_cast<unsigned char>(lacing.size());
    page.insert(page.end(), lacing.begin(), lacing.end());
    page.insert(page.end(), packet.packet, packet.packet + packet.bytes);
    // The CRC covers the page while its checksum field is still zero, and is stored there
    // afterwards.
    std::uint32_t crc = 0;
    for (unsigned char byte : page) crc = (crc << 8) ^ crcTable_[((crc >> 24) & 0xff) ^ byte];
    putLittleEndian(page, 22, crc, 4);
    std::fwrite(page.data(), 1, page.size(), out_);
  }

 private:
  // One logical stream per file, so a fixed serial number serves.
  static constexpr std::uint32_t serial = 1;
  static void putLittleEndian(std::vector<unsigned char>& page, int at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) page[static_cast<std::size_t>(at + i)] = static_cast<unsigned char>(value >> (8 * i));
  }

  FILE* out_;
  std::uint32_t crcTable_[256];
  std::uint32_t sequence_ = 0;
};

// Writes `frames` frames; true on success. High quality keeps pure tones within a fraction
// of a percent of their level.
inline bool writeVorbis(const std::string& path, long frames, const Generator& sample, int channels = 2,
                        long rate = 44100, float quality = 1.0f) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    std::fclose(out);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  OggPageWriter pages(out);

  ogg_packet header, commentHeader, codeHeader;
  // The identification, comment and setup headers must precede all audio packets, in this order.
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  pages.write(header);
  pages.write(commentHeader);
  pages.write(codeHeader);

  // Bitrate management can hold several packets per block, hence the inner flush loop.
  auto drain = [&] {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) pages.write(packet);
    }
  };
  const long chunk = 4096;
  for (long first = 0; first < frames; first += chunk) {
    // With 10000 frames, the chunks are 4096, 4096 and 1808.
    const long count = std::min(chunk, frames - first);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
    for (long i = 0; i < count; ++i) {
      for (int c = 0; c < channels; ++c) buffer[c][i] = sample(first + i, c);
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    drain();
  }
  // A zero-length write ends the input, so the remaining blocks and the end-of-stream packet come
  // out. With zero frames, only the headers and that packet are written.
  vorbis_analysis_wrote(&dsp, 0);
  drain();

  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // fclose's result also reports whether the buffered data could be written.
  return std::fclose(out) == 0;
}

}  // namespace test_music
