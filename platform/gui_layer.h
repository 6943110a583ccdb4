// Dear ImGui on the demo's window. Its GLFW backend takes the mouse and the keyboard; each
// key goes on from its handler, which chains the one it finds installed, to a note of the
// editor's keys and then to the window's own handler, so Escape, the close box and the
// demo's keys work as they did. The keys, the buttons and the pointer reach the panel
// through a queue, one change a frame (platform/gui_input_queue.h), so that at a low
// frame rate a quick press or a quick drag is still seen whole. Its OpenGL 3 backend draws the panel over whatever the
// frame left in the back buffer. Start it after openWindow() and stop it before closeWindow().
#pragma once

#include <string>
#include <vector>

void startGuiLayer();
void stopGuiLayer();
bool guiLayerStarted();

// Begins a frame of the panel (input, display size), then ImGui::NewFrame().
void beginGuiFrame();
// Ends the frame (ImGui::Render()) and draws it into the bound framebuffer.
void drawGuiFrame();
// Ends the frame without drawing it (laying the panel out before a screenshot).
void skipGuiFrame();

// Keys the editor reads, by what they are rather than by a toolkit's key codes.
enum class GuiKey { Space, Tab, Left, Right, Up, Down, Home, Insert, Delete, Z, Y, S, C, V, D, A, G, B, L, R };
struct GuiKeyPress {
  GuiKey key;
  bool shift = false;
  bool control = false;
  bool alt = false;
};
// Every press (and key repeat) of those keys since the last call, in order. They come
// through the panel's input queue with its clicks and drags, so a tap shorter than a
// frame counts too, and a key pressed after a drag acts after it.
std::vector<GuiKeyPress> takeGuiKeyPresses();

// The caption of the demo's window.
void setWindowTitle(const std::string& title);
