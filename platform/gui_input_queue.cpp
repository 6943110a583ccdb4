/*
 * Moves pending events into `state` from the front, stopping at the first one that would make a
 * single frame hide a change. The event it stops at stays at the front of the queue, so the next
 * call starts with it.
 */
#include "platform/gui_input_queue.h"

void GuiInputQueue::takeFrame(GuiInputState& state) {
  state.characters.clear();
  state.pressed.clear();
  std::array<bool, GuiInputState::keyCount> keyChanged{};
  bool anyKeyChanged = false;
  bool typed = false;
  bool buttonChanged = false;
  bool moved = false;
  while (!events_.empty()) {
    const GuiInputEvent& event = events_.front();
    switch (event.kind) {
      case GuiInputEvent::Kind::Key: {
        if (event.code < 0 || event.code >= GuiInputState::keyCount) break;
        auto& key = state.keys[static_cast<std::size_t>(event.code)];
        // No change here: releasing a key that is already up is dropped, and pressing a key that
        // is already down is a repeat.
        if (key == event.down) {
          if (event.down) state.pressed.push_back({event.code, event.modifiers});  // a repeat
          break;
        }
        if (event.shortcut) {
          auto& changed = keyChanged[static_cast<std::size_t>(event.code)];
          // Example: Backspace is pressed and released between two frames. The release finds
          // `changed` set and waits, so Backspace stays down for this whole frame.
          if (changed || typed) return;
          changed = true;
          anyKeyChanged = true;
        }
        key = event.down;
        if (event.down) state.pressed.push_back({event.code, event.modifiers});
        break;
      }
      case GuiInputEvent::Kind::Character:
        if (anyKeyChanged) return;
        state.characters.push_back(static_cast<unsigned>(event.code));
        typed = true;
        break;
      case GuiInputEvent::Kind::Button: {
        if (event.code < 0 || event.code >= GuiInputState::buttonCount) break;
        auto& button = state.buttons[static_cast<std::size_t>(event.code)];
        if (button == event.down) break;
        // A button change that comes after another button change, or after a move, waits for the
        // next frame.
        if (buttonChanged || moved) return;
        button = event.down;
        buttonChanged = true;
        break;
      }
      case GuiInputEvent::Kind::Move:
        if (buttonChanged) return;
        state.x = event.x;
        state.y = event.y;
        moved = true;
        break;
    }
    // An event is popped only after it has been applied; each `return` above leaves it at the
    // front.
    events_.pop_front();
  }
}
