#include "platform/gui_layer.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

namespace {

bool started = false;

int glfwKeyOf(GuiKey key) {
  switch (key) {
    case GuiKey::Space: return GLFW_KEY_SPACE;
    case GuiKey::Tab: return GLFW_KEY_TAB;
    case GuiKey::Left: return GLFW_KEY_LEFT;
    case GuiKey::Right: return GLFW_KEY_RIGHT;
    case GuiKey::Up: return GLFW_KEY_UP;
    case GuiKey::Down: return GLFW_KEY_DOWN;
    case GuiKey::Home: return GLFW_KEY_HOME;
    case GuiKey::End: return GLFW_KEY_END;
    case GuiKey::PageUp: return GLFW_KEY_PAGE_UP;
    case GuiKey::PageDown: return GLFW_KEY_PAGE_DOWN;
    case GuiKey::Insert: return GLFW_KEY_INSERT;
    case GuiKey::Delete: return GLFW_KEY_DELETE;
    case GuiKey::Z: return GLFW_KEY_Z;
    case GuiKey::Y: return GLFW_KEY_Y;
    case GuiKey::S: return GLFW_KEY_S;
  }
  return GLFW_KEY_UNKNOWN;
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
  ImGui_ImplGlfw_InitForOpenGL(glfwGetCurrentContext(), true);
  ImGui_ImplOpenGL3_Init("#version 130");
  started = true;
}

void stopGuiLayer() {
  if (!started) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();  // puts the window's own handlers back
  ImGui::DestroyContext();
  started = false;
}

bool guiLayerStarted() { return started; }

void beginGuiFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  ImGui::NewFrame();
}

void drawGuiFrame() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void skipGuiFrame() { ImGui::Render(); }

bool guiKeyPressed(GuiKey key) { return ImGui::IsKeyPressed(glfwKeyOf(key)); }

void setWindowTitle(const std::string& title) {
  if (GLFWwindow* window = glfwGetCurrentContext()) glfwSetWindowTitle(window, title.c_str());
}
