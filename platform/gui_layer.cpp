#include "platform/gui_layer.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <cfloat>
#include <utility>

#include "platform/gui_input_queue.h"

namespace {

// The panel's input on the one window it draws on.
struct GuiInput {
  GuiInputQueue queue;
  GuiInputState state;
  std::vector<GuiKeyPress> presses;
};

bool started = false;
GLFWkeyfun windowKeyHandler = nullptr;  // the window's own, called after the press is noted
GLFWmousebuttonfun windowButtonHandler = nullptr;
GLFWcursorposfun windowMoveHandler = nullptr;
GLFWcharfun guiCharHandler = nullptr;  // ImGui's, which the queue feeds in its own time
GuiInput input;

// Keys that ImGui reads as keys: the ones its key map names, and the modifiers. The rest
// only type characters, which come on their own.
bool readsAsShortcut(int glfwKey) {
  if (glfwKey == GLFW_KEY_LEFT_SHIFT || glfwKey == GLFW_KEY_RIGHT_SHIFT || glfwKey == GLFW_KEY_LEFT_CONTROL ||
      glfwKey == GLFW_KEY_RIGHT_CONTROL || glfwKey == GLFW_KEY_LEFT_ALT || glfwKey == GLFW_KEY_RIGHT_ALT ||
      glfwKey == GLFW_KEY_LEFT_SUPER || glfwKey == GLFW_KEY_RIGHT_SUPER) {
    return true;
  }
  const ImGuiIO& io = ImGui::GetIO();
  for (int key : io.KeyMap) {
    if (key == glfwKey) return true;
  }
  return false;
}

bool guiKeyOf(int glfwKey, GuiKey& key) {
  switch (glfwKey) {
    case GLFW_KEY_SPACE: key = GuiKey::Space; return true;
    case GLFW_KEY_TAB: key = GuiKey::Tab; return true;
    case GLFW_KEY_LEFT: key = GuiKey::Left; return true;
    case GLFW_KEY_RIGHT: key = GuiKey::Right; return true;
    case GLFW_KEY_UP: key = GuiKey::Up; return true;
    case GLFW_KEY_DOWN: key = GuiKey::Down; return true;
    case GLFW_KEY_HOME: key = GuiKey::Home; return true;
    case GLFW_KEY_INSERT: key = GuiKey::Insert; return true;
    case GLFW_KEY_DELETE: key = GuiKey::Delete; return true;
    case GLFW_KEY_Z: key = GuiKey::Z; return true;
    case GLFW_KEY_Y: key = GuiKey::Y; return true;
    case GLFW_KEY_S: key = GuiKey::S; return true;
    case GLFW_KEY_C: key = GuiKey::C; return true;
    case GLFW_KEY_V: key = GuiKey::V; return true;
    case GLFW_KEY_D: key = GuiKey::D; return true;
    case GLFW_KEY_A: key = GuiKey::A; return true;
    case GLFW_KEY_G: key = GuiKey::G; return true;
    case GLFW_KEY_B: key = GuiKey::B; return true;
    case GLFW_KEY_L: key = GuiKey::L; return true;
    case GLFW_KEY_R: key = GuiKey::R; return true;
    default: return false;
  }
}

// Sits between ImGui's handler (which calls it) and the window's (which it calls).
void noteKey(GLFWwindow* window, int glfwKey, int scancode, int action, int mods) {
  input.queue.push({GuiInputEvent::Kind::Key, glfwKey, action != GLFW_RELEASE, 0, 0, readsAsShortcut(glfwKey), mods});
  if (windowKeyHandler != nullptr) windowKeyHandler(window, glfwKey, scancode, action, mods);
}

// Installed over ImGui's, which it does not call: the queue hands the character on.
void noteCharacter(GLFWwindow* /*window*/, unsigned codepoint) {
  input.queue.push({GuiInputEvent::Kind::Character, static_cast<int>(codepoint), true, 0, 0});
}

// ImGui's own handler calls this one, which queues the change for the frames to come.
void noteButton(GLFWwindow* window, int button, int action, int mods) {
  input.queue.push({GuiInputEvent::Kind::Button, button, action == GLFW_PRESS, 0, 0});
  if (windowButtonHandler != nullptr) windowButtonHandler(window, button, action, mods);
}

void noteMove(GLFWwindow* window, double x, double y) {
  input.queue.push({GuiInputEvent::Kind::Move, 0, false, x, y});
  if (windowMoveHandler != nullptr) windowMoveHandler(window, x, y);
}

// What the backend read from the window now gives way to the queue's frame: the keys, the
// buttons and the pointer as the events had them, one change of each a frame.
void applyQueuedInput() {
  ImGuiIO& io = ImGui::GetIO();
  input.queue.takeFrame(input.state);
  for (int key = 0; key < GuiInputState::keyCount && key < IM_ARRAYSIZE(io.KeysDown); ++key) {
    io.KeysDown[key] = input.state.keys[static_cast<std::size_t>(key)];
  }
  io.KeyCtrl = io.KeysDown[GLFW_KEY_LEFT_CONTROL] || io.KeysDown[GLFW_KEY_RIGHT_CONTROL];
  io.KeyShift = io.KeysDown[GLFW_KEY_LEFT_SHIFT] || io.KeysDown[GLFW_KEY_RIGHT_SHIFT];
  io.KeyAlt = io.KeysDown[GLFW_KEY_LEFT_ALT] || io.KeysDown[GLFW_KEY_RIGHT_ALT];
  io.KeySuper = io.KeysDown[GLFW_KEY_LEFT_SUPER] || io.KeysDown[GLFW_KEY_RIGHT_SUPER];
  for (int button = 0; button < GuiInputState::buttonCount && button < IM_ARRAYSIZE(io.MouseDown); ++button) {
    io.MouseDown[button] = input.state.buttons[static_cast<std::size_t>(button)];
  }
  for (unsigned character : input.state.characters) io.AddInputCharacter(character);
  // The editor's keys in the same order as the clicks and drags around them.
  for (const GuiKeyDown& pressed : input.state.pressed) {
    GuiKey key;
    if (!guiKeyOf(pressed.code, key)) continue;
    input.presses.push_back({key, (pressed.modifiers & GLFW_MOD_SHIFT) != 0, (pressed.modifiers & GLFW_MOD_CONTROL) != 0,
                             (pressed.modifiers & GLFW_MOD_ALT) != 0});
  }
  // The backend says when the pointer is away from the window; where it is, the queue says.
  if (io.MousePos.x != -FLT_MAX) io.MousePos = ImVec2(static_cast<float>(input.state.x), static_cast<float>(input.state.y));
}

}  // namespace

void startGuiLayer() {
  if (started) return;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini left in the working directory
  ImGui::StyleColorsDark();
  // The window is the one whose context the demo draws with.
  GLFWwindow* window = glfwGetCurrentContext();
  input = {};
  glfwGetCursorPos(window, &input.state.x, &input.state.y);
  windowKeyHandler = glfwSetKeyCallback(window, noteKey);
  windowButtonHandler = glfwSetMouseButtonCallback(window, noteButton);
  windowMoveHandler = glfwSetCursorPosCallback(window, noteMove);
  ImGui_ImplGlfw_InitForOpenGL(window, true);
  guiCharHandler = glfwSetCharCallback(window, noteCharacter);
  ImGui_ImplOpenGL3_Init("#version 130");
  started = true;
}

void stopGuiLayer() {
  if (!started) return;
  ImGui_ImplOpenGL3_Shutdown();
  glfwSetCharCallback(glfwGetCurrentContext(), guiCharHandler);  // ImGui's, which its shutdown takes away
  guiCharHandler = nullptr;
  ImGui_ImplGlfw_Shutdown();  // puts noteKey and noteButton back in place
  ImGui::DestroyContext();
  GLFWwindow* window = glfwGetCurrentContext();
  glfwSetKeyCallback(window, windowKeyHandler);
  glfwSetMouseButtonCallback(window, windowButtonHandler);
  glfwSetCursorPosCallback(window, windowMoveHandler);
  windowKeyHandler = nullptr;
  windowButtonHandler = nullptr;
  windowMoveHandler = nullptr;
  input = {};
  started = false;
}

bool guiLayerStarted() { return started; }

void beginGuiFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  applyQueuedInput();
  // Frames laid out back to back (before a screenshot) may read the same clock.
  ImGuiIO& io = ImGui::GetIO();
  if (io.DeltaTime <= 0) io.DeltaTime = 1.0f / 1000.0f;
  ImGui::NewFrame();
}

void drawGuiFrame() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void skipGuiFrame() { ImGui::Render(); }

std::vector<GuiKeyPress> takeGuiKeyPresses() { return std::exchange(input.presses, {}); }

void setWindowTitle(const std::string& title) {
  if (GLFWwindow* window = glfwGetCurrentContext()) glfwSetWindowTitle(window, title.c_str());
}
