// Dear ImGui on the demo's window. Its GLFW backend takes the mouse and the keyboard and
// hands every key on to the window's own handler, which it finds installed and chains, so
// Escape, the close box and the demo's keys work as they did; its OpenGL 3 backend draws
// the panel over whatever the frame left in the back buffer. Start it after openWindow()
// and stop it before closeWindow().
#pragma once

#include <string>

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
enum class GuiKey { Space, Tab, Left, Right, Up, Down, Home, End, PageUp, PageDown, Insert, Delete, Z, Y, S };
// Pressed since the last frame (key repeat included).
bool guiKeyPressed(GuiKey key);

// The caption of the demo's window.
void setWindowTitle(const std::string& title);
