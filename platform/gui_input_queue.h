// The window's key, button and pointer events handed to the panel one frame at a time, so
// that none is lost however low the frame rate: a key pressed and released between two
// frames is down for one frame and up in the next, and a button is seen where the pointer
// was when it changed. Each frame takes the events in order up to the first that would
// change a key or a button a second time, or a button after the pointer moved (and the
// pointer after a button changed); the rest wait for the next frame.
#pragma once

#include <array>
#include <deque>

struct GuiInputEvent {
  enum class Kind { Key, Button, Move };
  Kind kind = Kind::Move;
  int code = 0;  // the key or button
  bool down = false;
  double x = 0;
  double y = 0;
};

struct GuiInputState {
  static constexpr int keyCount = 512;
  static constexpr int buttonCount = 5;
  std::array<bool, keyCount> keys{};
  std::array<bool, buttonCount> buttons{};
  double x = 0;
  double y = 0;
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
