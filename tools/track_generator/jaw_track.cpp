// Layout of the jaw track.
//
// Every sentence starts on the row its text appears (read from "overlay_Text"). Its phrases are runs of keys one row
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

#include <algorithm>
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
    case Closing::Smooth: return Interpolation::Smoothstep;
    case Closing::Quadratic: return Interpolation::Quadratic;
    case Closing::Hold: break;
  }
  return Interpolation::Hold;
}

void fail(const std::string& what) { throw std::runtime_error("overlay_JawHeight: " + what); }

void appendSentence(const Sentence& sentence, int start, std::vector<TrackKey>& keys) {
  int row = start;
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

// The rows at which a text (1 to 10) appears, in order: where the sentences start.
std::vector<int> textRows(const Track& text) {
  std::vector<int> rows;
  for (const TrackKey& key : text.keys) {
    if (key.value >= 1 && key.value <= 10) rows.push_back(key.row);
  }
  return rows;
}

// The row after which sentence k must have finished: the next sentence's start, or the
// greeting after the last.
int nextStart(const std::vector<int>& starts, std::size_t k) {
  return k + 1 < starts.size() ? starts[k + 1] : greetingRow;
}

int textNumberAt(const Track& text, int row) {
  for (const TrackKey& key : text.keys) {
    if (key.row == row) return static_cast<int>(key.value);
  }
  return 0;
}

int sentenceEnd(const Sentence& sentence, int start) {
  int end = start;
  for (int length : sentence.phrases) end += length;
  return end;
}

}  // namespace

const std::vector<Sentence>& jawSentences() {
  using enum Closing;
  // {talk, breath, talk, ...}, closing, exclaims; the text and its row as the script has them
  static const std::vector<Sentence> sentences = {
      // Texts 1-6, rows 128-480.
      {{14, 6, 12}},                // 128, text 1
      {{16, 6, 17}, Smooth},        // 192, text 2
      {{12, 6, 14}},                // 256, text 3
      {{14, 6, 14, 6, 8}},          // 320, text 4
      {{16, 6, 10}},                // 384, text 5
      {{14, 4, 14}},                // 448, text 6: talks up to the break at 480
      // Texts 7-10, rows 512-736.
      {{10, 6, 16}},                // 512, text 7
      {{14, 6, 19}, Smooth},        // 576, text 8
      {{24}},                       // 640, text 9
      {{20, 6, 18, 8, 12}},         // 672, text 10: talks up to the break at 736
      // Texts 1-10 and 1-7 again, rows 768-1856.
      {{14, 6, 12}},                // 768, text 1
      {{12, 6, 16, 6, 8}},          // 832, text 2
      {{18, 6, 15}, Smooth},        // 896, text 3
      {{16, 6, 10}},                // 960, text 4
      {{9, 8, 12, 9, 10}, Hold, true},  // 1024, text 5
      {{12, 6, 14}},                // 1088, text 6
      {{20, 6, 13}, Quadratic},     // 1152, text 7
      {{10, 6, 16}},                // 1216, text 8
      {{16, 6, 10, 6, 10}},         // 1280, text 9
      {{14, 6, 12}},                // 1344, text 10
      {{16, 6, 17}, Smooth},        // 1408, text 1
      {{10, 6, 14, 6, 12}},         // 1472, text 2
      {{12, 6, 14}},                // 1536, text 3
      {{14, 6, 12, 6, 10}},         // 1600, text 4
      {{16, 6, 10}},                // 1664, text 5
      {{12, 6, 12, 6, 12}},         // 1728, text 6
      {{14, 6, 12, 6, 10, 6, 10}},  // 1792, text 7: talks up to the break at 1856
  };
  return sentences;
}

Track jawTrack(const Track& text) {
  Track track{"overlay_JawHeight", {}};
  const std::vector<int> starts = textRows(text);
  const auto& sentences = jawSentences();
  const std::size_t spoken = std::min(starts.size(), sentences.size());
  for (std::size_t k = 0; k < spoken; ++k) {
    const int end = sentenceEnd(sentences[k], starts[k]);
    if (end >= nextStart(starts, k)) {
      fail("the sentence from row " + std::to_string(starts[k]) + " talks to row " + std::to_string(end) +
           ", into the next one at row " + std::to_string(nextStart(starts, k)));
    }
    appendSentence(sentences[k], starts[k], track.keys);
  }
  float value = 0.0f;
  for (int i = 0; i < greetingKeys; ++i) {
    track.keys.push_back({greetingRow + i, value, Interpolation::Hold});
    value = 1.0f - value;
  }
  checkAscending(track);
  return track;
}

std::vector<std::string> jawShapeDrift(const Track& jaw, const Track& text) {
  std::vector<std::string> drift;
  const std::size_t texts = textRows(text).size();
  if (texts != jawSentences().size()) {
    drift.push_back(std::to_string(texts) + " texts appear but " + std::to_string(jawSentences().size()) +
                    " sentences are written: " +
                    (texts > jawSentences().size() ? "the last texts are not spoken" : "the last sentences are left out"));
  }
  if (static_cast<int>(jaw.keys.size()) != expectedKeys) {
    drift.push_back(std::to_string(jaw.keys.size()) + " keys, not " + std::to_string(expectedKeys));
  }
  if (jaw.keys.empty() || jaw.keys.front().row != firstRow || jaw.keys.back().row != lastRow) {
    drift.push_back("rows not from " + std::to_string(firstRow) + " to " + std::to_string(lastRow));
  }
  Counts counts = countKeys(jaw);
  if (counts.types[Interpolation::Linear] != expectedLinear || counts.types[Interpolation::Hold] != expectedHold ||
      counts.types[Interpolation::Smoothstep] != expectedSmooth ||
      counts.types[Interpolation::Quadratic] != expectedQuadratic) {
    drift.push_back("another mix of interpolation types");
  }
  if (counts.gaps[32] != expectedLongPauses || counts.gaps[25] != expectedShortPauses) {
    drift.push_back("other pauses between the texts");
  }
  for (std::string& line : drift) line = "overlay_JawHeight: " + line;
  return drift;
}

std::string describeJawLayout(const Track& text) {
  const Track track = jawTrack(text);
  std::ostringstream out;
  out << "overlay_JawHeight: " << track.keys.size() << " keys, rows " << track.keys.front().row << "-"
      << track.keys.back().row << "\n";
  const std::vector<int> starts = textRows(text);
  const auto& sentences = jawSentences();
  const std::size_t spoken = std::min(starts.size(), sentences.size());
  for (std::size_t i = 0; i < spoken; ++i) {
    const Sentence& s = sentences[i];
    const int end = sentenceEnd(s, starts[i]);
    const int next = nextStart(starts, i);
    out << "  row " << starts[i] << " text " << textNumberAt(text, starts[i]) << ": talks to " << end << " (";
    for (std::size_t p = 0; p < s.phrases.size(); ++p) out << (p ? (p % 2 ? " ~" : " ") : "") << s.phrases[p];
    out << ")" << (s.exclaims ? ", opens with the jaw open" : "") << ", pause " << next - end
        << (s.closing == Closing::Smooth      ? " easing shut"
            : s.closing == Closing::Quadratic ? " closing late"
                                              : " shut")
        << "\n";
  }
  out << "  row " << greetingRow << ": greeting, " << greetingKeys << " held snaps\n";
  const Counts counts = countKeys(track);
  auto count = [&](Interpolation type) { return counts.types.count(type) ? counts.types.at(type) : 0; };
  out << "  types: " << count(Interpolation::Linear) << " linear, " << count(Interpolation::Hold) << " hold, "
      << count(Interpolation::Smoothstep) << " smoothstep, " << count(Interpolation::Quadratic)
      << " quadratic\n  gaps:";
  for (const auto& [gap, number] : counts.gaps) out << " " << number << "x" << gap;
  out << "\n";
  return out.str();
}
