// Layout of the jaw track.
//
// Every sentence starts on the row its text appears. Its phrases are runs of keys one row
// apart, alternating 0 and 1 with linear interpolation, so the jaw opens and shuts four
// times a beat; the run's last key shuts the jaw and holds it through a breath of 4-9 rows.
// After the last phrase comes the pause before the next text:
//   - 13 pauses of 32 rows, the jaw held shut: the two half-bar breaks between the text
//     blocks (480-512, 736-768) and eleven texts spoken in half their 64 rows;
//   - 5 pauses of 25 rows after texts spoken in 39 rows, the jaw left open and easing
//     shut (four smoothstep keys and one quadratic key);
//   - seven pauses of 16 rows after longer texts, one of 8 rows after the short text 9
//     (shown for 32 rows), and 70 rows over the break while the robot is away.
// One sentence opens with the jaw already open, an exclamation; that is also what makes
// the key count odd. After the break, when the robot is back, it snaps its jaw six times
// (rows 1926-1931, held keys) as a closing greeting; no text is shown then.
// No talking falls outside the text windows except that greeting.
#include "jaw_track.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace {

// What the overlay was tuned to: key count, range and types, and the pauses.
constexpr int expectedKeys = 915;
constexpr int firstRow = 128;
constexpr int lastRow = 1931;
constexpr int expectedLinear = 846;
constexpr int expectedHold = 64;
constexpr int expectedSmooth = 4;
constexpr int expectedQuadratic = 1;
constexpr int expectedLongPauses = 13;  // of 32 rows
constexpr int expectedShortPauses = 5;  // of 25 rows

constexpr int greetingRow = 1926;
constexpr int greetingKeys = 6;

Interpolation closingType(Closing closing) {
  switch (closing) {
    case Closing::Smooth: return Interpolation::Smooth;
    case Closing::Quadratic: return Interpolation::Quadratic;
    case Closing::Hold: break;
  }
  return Interpolation::Hold;
}

void fail(const std::string& what) { throw std::runtime_error("overlay_JawHeight: " + what); }

void appendSentence(const Sentence& sentence, std::vector<TrackKey>& keys) {
  int row = sentence.start;
  for (std::size_t i = 0; i < sentence.phrases.size(); ++i) {
    const int length = sentence.phrases[i];
    if (i % 2 == 1) {
      row += length;  // a breath
      continue;
    }
    const bool lastPhrase = i + 1 == sentence.phrases.size();
    float value = (i == 0 && sentence.exclaims) ? 1.0f : 0.0f;
    for (int r = 0; r <= length; ++r) {
      keys.push_back({row + r, value, Interpolation::Linear});
      value = 1.0f - value;
    }
    TrackKey& last = keys.back();
    last.type = lastPhrase ? closingType(sentence.closing) : Interpolation::Hold;
    // A held end must be a shut jaw; an easing end starts from an open one.
    const float wanted = last.type == Interpolation::Hold ? 0.0f : 1.0f;
    if (last.value != wanted) {
      fail("the phrase of " + std::to_string(length) + " rows at row " + std::to_string(row) +
           " ends with the jaw the wrong way");
    }
    row += length;
  }
}

struct Counts {
  std::map<Interpolation, int> types;
  std::map<int, int> gaps;  // row distance between consecutive keys -> how often
};

Counts countKeys(const Track& track) {
  Counts counts;
  for (std::size_t i = 0; i < track.keys.size(); ++i) {
    ++counts.types[track.keys[i].type];
    if (i > 0) ++counts.gaps[track.keys[i].row - track.keys[i - 1].row];
  }
  return counts;
}

void checkCounts(const Track& track) {
  checkAscending(track);
  if (static_cast<int>(track.keys.size()) != expectedKeys) fail(std::to_string(track.keys.size()) + " keys");
  if (track.keys.front().row != firstRow || track.keys.back().row != lastRow) fail("wrong row range");
  Counts counts = countKeys(track);
  if (counts.types[Interpolation::Linear] != expectedLinear || counts.types[Interpolation::Hold] != expectedHold ||
      counts.types[Interpolation::Smooth] != expectedSmooth ||
      counts.types[Interpolation::Quadratic] != expectedQuadratic) {
    fail("wrong mix of interpolation types");
  }
  if (counts.gaps[32] != expectedLongPauses || counts.gaps[25] != expectedShortPauses) fail("wrong pauses");
  for (const TrackKey& key : track.keys) {
    if (key.value != 0.0f && key.value != 1.0f) fail("a value other than 0 and 1");
  }
}

}  // namespace

const std::vector<Sentence>& jawSentences() {
  using enum Closing;
  // start, text, {talk, breath, talk, ...}, closing, exclaims
  static const std::vector<Sentence> sentences = {
      // Texts 1-6, rows 128-480.
      {128, 1, {14, 6, 12}},
      {192, 2, {16, 6, 17}, Smooth},
      {256, 3, {12, 6, 14}},
      {320, 4, {14, 6, 14, 6, 8}},
      {384, 5, {16, 6, 10}},
      {448, 6, {14, 4, 14}},  // talks up to the break at 480
      // Texts 7-10, rows 512-736.
      {512, 7, {10, 6, 16}},
      {576, 8, {14, 6, 19}, Smooth},
      {640, 9, {24}},
      {672, 10, {20, 6, 18, 8, 12}},  // talks up to the break at 736
      // Texts 1-10 and 1-7 again, rows 768-1856.
      {768, 1, {14, 6, 12}},
      {832, 2, {12, 6, 16, 6, 8}},
      {896, 3, {18, 6, 15}, Smooth},
      {960, 4, {16, 6, 10}},
      {1024, 5, {9, 8, 12, 9, 10}, Hold, true},
      {1088, 6, {12, 6, 14}},
      {1152, 7, {20, 6, 13}, Quadratic},
      {1216, 8, {10, 6, 16}},
      {1280, 9, {16, 6, 10, 6, 10}},
      {1344, 10, {14, 6, 12}},
      {1408, 1, {16, 6, 17}, Smooth},
      {1472, 2, {10, 6, 14, 6, 12}},
      {1536, 3, {12, 6, 14}},
      {1600, 4, {14, 6, 12, 6, 10}},
      {1664, 5, {16, 6, 10}},
      {1728, 6, {12, 6, 12, 6, 12}},
      {1792, 7, {14, 6, 12, 6, 10, 6, 10}},  // talks up to the break at 1856
  };
  return sentences;
}

Track jawTrack() {
  Track track{"overlay_JawHeight", {}};
  for (const Sentence& sentence : jawSentences()) appendSentence(sentence, track.keys);
  float value = 0.0f;
  for (int i = 0; i < greetingKeys; ++i) {
    track.keys.push_back({greetingRow + i, value, Interpolation::Hold});
    value = 1.0f - value;
  }
  checkCounts(track);
  return track;
}

std::string describeJawLayout() {
  const Track track = jawTrack();
  std::ostringstream out;
  out << "overlay_JawHeight: " << track.keys.size() << " keys, rows " << track.keys.front().row << "-"
      << track.keys.back().row << "\n";
  const auto& sentences = jawSentences();
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    const Sentence& s = sentences[i];
    int end = s.start;
    for (int length : s.phrases) end += length;
    const int next = i + 1 < sentences.size() ? sentences[i + 1].start : greetingRow;
    out << "  row " << s.start << " text " << s.text << ": talks to " << end << " (";
    for (std::size_t p = 0; p < s.phrases.size(); ++p) out << (p ? (p % 2 ? " ~" : " ") : "") << s.phrases[p];
    out << ")" << (s.exclaims ? ", opens with the jaw open" : "") << ", pause " << next - end
        << (s.closing == Closing::Smooth      ? " easing shut"
            : s.closing == Closing::Quadratic ? " closing late"
                                              : " shut")
        << "\n";
  }
  out << "  row " << greetingRow << ": greeting, " << greetingKeys << " held snaps\n";
  const Counts counts = countKeys(track);
  out << "  types: " << counts.types.at(Interpolation::Linear) << " linear, " << counts.types.at(Interpolation::Hold)
      << " hold, " << counts.types.at(Interpolation::Smooth) << " smoothstep, "
      << counts.types.at(Interpolation::Quadratic) << " quadratic\n  gaps:";
  for (const auto& [gap, count] : counts.gaps) out << " " << count << "x" << gap;
  out << "\n";
  return out.str();
}
