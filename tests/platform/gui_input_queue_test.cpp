// The panel's input, a frame at a time: nothing is lost however many events come between
// two frames.
#include "platform/gui_input_queue.h"

#include <gtest/gtest.h>

namespace {

using Kind = GuiInputEvent::Kind;
// Key codes index state.keys and GuiKeyDown directly, so each test names the codes it uses rather
// than repeating the numbers.
constexpr int enter = 257;

// Each helper fills kind, code, down, x and y in that order; the fields after y keep their
// defaults, and the later tests set them explicitly.
GuiInputEvent key(int code, bool down) { return {Kind::Key, code, down, 0, 0}; }
GuiInputEvent button(bool down) { return {Kind::Button, 0, down, 0, 0}; }
GuiInputEvent move(double x, double y) { return {Kind::Move, 0, false, x, y}; }

}  // namespace

TEST(GuiInputQueue, AQuickPressIsDownForAFrameThenUp) {
  GuiInputQueue queue;
  GuiInputState state;
  queue.push(key(enter, true));
  queue.push(key(enter, false));  // released before the next frame
  // Both events arrive before the first frame, but the frame applies only the press: keys shows
  // Enter down and pressed records it with modifiers 0.
  queue.takeFrame(state);
  EXPECT_TRUE(state.keys[enter]);
  EXPECT_EQ(state.pressed, (std::vector<GuiKeyDown>{{enter, 0}}));
  // The release waits for the following frame, so the key is seen down for exactly one frame and
  // pressed is emptied.
  queue.takeFrame(state);
  EXPECT_FALSE(state.keys[enter]);
  EXPECT_TRUE(state.pressed.empty());
  EXPECT_TRUE(queue.empty());
}

TEST(GuiInputQueue, KeysPressedTogetherComeTogether) {
  GuiInputQueue queue;
  GuiInputState state;
  constexpr int control = 341;
  constexpr int c = 67;
  // All four events come before one frame; both keys show down in the first frame and both
  // releases land in the second.
  for (const GuiInputEvent& e : {key(control, true), key(c, true), key(c, false), key(control, false)}) queue.push(e);
  queue.takeFrame(state);
  EXPECT_TRUE(state.keys[control]);
  EXPECT_TRUE(state.keys[c]) << "Ctrl and C are down in the same frame";
  queue.takeFrame(state);
  EXPECT_FALSE(state.keys[c]);
  EXPECT_FALSE(state.keys[control]);
}

TEST(GuiInputQueue, ADragBetweenTwoFramesIsSeenWhole) {
  GuiInputQueue queue;
  GuiInputState state;
  // Five events queued at once are split so that a button change ends a frame.
  for (const GuiInputEvent& e : {move(10, 10), button(true), move(40, 10), move(80, 12), button(false)}) queue.push(e);
  struct Frame {
    bool down;
    double x;
  };
  // The pointer reaches the press's place, the press, the moves while down, the release.
  const Frame frames[] = {{false, 10}, {true, 10}, {true, 80}, {false, 80}};
  for (const Frame& f : frames) {
    queue.takeFrame(state);
    EXPECT_EQ(state.buttons[0], f.down);
    EXPECT_EQ(state.x, f.x);
  }
  EXPECT_TRUE(queue.empty());
}

TEST(GuiInputQueue, RepeatsAndUnknownCodesChangeNothing) {
  GuiInputQueue queue;
  GuiInputState state;
  // A second down for a held key changes no key state yet is listed in pressed again; codes -3 and
  // 100000 are dropped without touching keys.
  for (const GuiInputEvent& e : {key(65, true), key(65, true), key(-3, true), key(100000, true), key(65, false)}) {
    queue.push(e);
  }
  queue.takeFrame(state);
  EXPECT_TRUE(state.keys[65]);
  EXPECT_EQ(state.pressed, (std::vector<GuiKeyDown>{{65, 0}, {65, 0}})) << "the press and its repeat";
  queue.takeFrame(state);
  EXPECT_FALSE(state.keys[65]);
  EXPECT_TRUE(queue.empty());
}

TEST(GuiInputQueue, CharactersAndKeysKeepTheirOrder) {
  // Backspace, "7" typed, Enter, all between two frames.
  constexpr int backspace = 259;
  constexpr int seven = 55;
  GuiInputQueue queue;
  GuiInputState state;
  // The character event sits between the down and up of its key, and each step of this order gets
  // its own frame.
  const GuiInputEvent typed[] = {key(backspace, true), key(backspace, false),
                                 {Kind::Key, seven, true, 0, 0, false}, {Kind::Character, '7', true, 0, 0},
                                 {Kind::Key, seven, false, 0, 0, false}, key(enter, true), key(enter, false)};
  for (const GuiInputEvent& e : typed) queue.push(e);
  struct Frame {
    bool backspace;
    std::vector<unsigned> characters;
    bool enter;
  };
  // Five frames: Backspace down, Backspace up, the character '7', Enter down, Enter up, then
  // nothing left.
  const Frame frames[] = {{true, {}, false}, {false, {}, false}, {false, {'7'}, false}, {false, {}, true},
                          {false, {}, false}};
  for (const Frame& f : frames) {
    queue.takeFrame(state);
    EXPECT_EQ(state.keys[backspace], f.backspace);
    EXPECT_EQ(state.characters, f.characters);
    EXPECT_EQ(state.keys[enter], f.enter);
  }
  EXPECT_TRUE(queue.empty());
}

TEST(GuiInputQueue, AKeyPressedAfterADragComesAfterIt) {
  constexpr int insert = 260;
  GuiInputQueue queue;
  GuiInputState state;
  for (const GuiInputEvent& e : {move(10, 10), button(true), move(90, 10), button(false), key(insert, true),
                                 key(insert, false)}) {
    queue.push(e);
  }
  std::vector<int> framesUntilPressed;
  // Eight frames is more than the six events need, so a press that came late would still be
  // caught.
  for (int frame = 0; frame < 8; ++frame) {
    queue.takeFrame(state);
    if (!state.pressed.empty()) framesUntilPressed.push_back(frame);
    if (state.buttons[0]) {
      EXPECT_TRUE(state.pressed.empty()) << "not while the button is still down";
    }
  }
  EXPECT_EQ(framesUntilPressed, std::vector<int>{3}) << "in the frame the button came up, after the moves";
}

TEST(GuiInputQueue, APressKeepsTheModifiersHeldAsItCame) {
  // Ctrl went down just before a frame was taken; S and Ctrl's release come in the next.
  constexpr int control = 341;
  constexpr int s = 83;
  constexpr int controlHeld = 2;
  GuiInputQueue queue;
  GuiInputState state;
  // Ctrl's down is taken in a frame of its own, so it is held before S arrives.
  queue.push({Kind::Key, control, true, 0, 0, true, controlHeld});
  queue.takeFrame(state);
  for (const GuiInputEvent& e : {GuiInputEvent{Kind::Key, s, true, 0, 0, false, controlHeld},
                                 GuiInputEvent{Kind::Key, s, false, 0, 0, false, controlHeld},
                                 GuiInputEvent{Kind::Key, control, false, 0, 0, true, 0}}) {
    queue.push(e);
  }
  // The pressed entry keeps the modifier value carried on S's event, even though Ctrl's release
  // lands in this same frame.
  queue.takeFrame(state);
  EXPECT_FALSE(state.keys[control]) << "Ctrl is up by the end of the frame";
  EXPECT_EQ(state.pressed, (std::vector<GuiKeyDown>{{s, controlHeld}})) << "and the press was Ctrl+S all the same";
}
