// The window's key, character, button and pointer events handed to the panel one frame at
// a time, so that none is lost and their order holds however low the frame rate: a key
// pressed and released between two frames is down for one frame and up in the next, a
// button is seen where the pointer was when it changed, and a character typed after
// Backspace (or before Enter) comes after it. Each frame takes the events in order up to
// the first that would change a key or a button a second time, a button after the pointer
// moved (or the pointer after a button changed), a character after a key changed, or a
// key after a character; the rest wait for the next frame. Keys that only type (the
// panel reads no shortcut from them) are not held back, nor do they hold anything back.
// A press of a key that is down already is a repeat: it changes nothing, and counts as pressed.
#pragma once

#include <array>
#include <deque>
#include <vector>

struct GuiInputEvent {
  enum class Kind { Key, Button, Move, Character };
  Kind kind = Kind::Move;
  int code = 0;  // the key, the button or the character
  bool down = false;
  double x = 0;
  double y = 0;
  bool shortcut = true;  // a key the panel reads as a key (Enter, Backspace, a modifier, Ctrl+C's C)
  int modifiers = 0;     // of a key: the modifier keys held as it changed, as the window gave them
};

// A key pressed (or repeated), with the modifiers held at that moment: a press of S and
// the release of Ctrl may come in one frame, and the press is still Ctrl+S.
struct GuiKeyDown {
  int code = 0;
  int modifiers = 0;
  bool operator==(const GuiKeyDown&) const = default;
};

struct GuiInputState {
  static constexpr int keyCount = 512;
  static constexpr int buttonCount = 5;
  std::array<bool, keyCount> keys{};
  std::array<bool, buttonCount> buttons{};
  double x = 0;
  double y = 0;
  std::vector<unsigned> characters;  // typed in this frame, in order
  std::vector<GuiKeyDown> pressed;   // keys pressed or repeated in this frame, in order
};

class GuiInputQueue {
 public:
  void push(const GuiInputEvent& event) { events_.push_back(event); }
  // Applies one frame's events to `state`.
  void takeFrame(GuiInputState& state);
  bool empty() const { return events_.empty(); }
  void clear() { events_.clear(); }

 private:
  std::deque<GuiInputEvent> events_;
};
