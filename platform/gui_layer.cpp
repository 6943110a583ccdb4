#include "platform/gui_layer.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <utility>

namespace {

bool started = false;
GLFWkeyfun windowKeyHandler = nullptr;  // the window's own, called after the press is noted
std::vector<GuiKeyPress> presses;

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
    default: return false;
  }
}

// Sits between ImGui's handler (which calls it) and the window's (which it calls).
void noteKey(GLFWwindow* window, int glfwKey, int scancode, int action, int mods) {
  GuiKey key;
  if ((action == GLFW_PRESS || action == GLFW_REPEAT) && guiKeyOf(glfwKey, key)) {
    presses.push_back({key, (mods & GLFW_MOD_SHIFT) != 0, (mods & GLFW_MOD_CONTROL) != 0});
  }
  if (windowKeyHandler != nullptr) windowKeyHandler(window, glfwKey, scancode, action, mods);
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
  windowKeyHandler = glfwSetKeyCallback(window, noteKey);
  ImGui_ImplGlfw_InitForOpenGL(window, true);
  ImGui_ImplOpenGL3_Init("#version 130");
  started = true;
}

void stopGuiLayer() {
  if (!started) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();  // puts noteKey back in place
  ImGui::DestroyContext();
  glfwSetKeyCallback(glfwGetCurrentContext(), windowKeyHandler);
  windowKeyHandler = nullptr;
  presses.clear();
  started = false;
}

bool guiLayerStarted() { return started; }

void beginGuiFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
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

std::vector<GuiKeyPress> takeGuiKeyPresses() { return std::exchange(presses, {}); }

void setWindowTitle(const std::string& title) {
  if (GLFWwindow* window = glfwGetCurrentContext()) glfwSetWindowTitle(window, title.c_str());
}
