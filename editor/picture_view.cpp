/*
 * Draws the demo's output texture through ImGui's background draw list, so it sits behind the
 * panel's windows, using a GL sampler of its own with linear filtering and clamped edges. A
 * callback queued before the image turns blending off and binds that sampler; a reset callback
 * after the image makes ImGui's renderer restore its own state before the windows are drawn.
 */
#include "editor/picture_view.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdint>

PictureView::PictureView() {
  glGenSamplers(1, &sampler_);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

PictureView::~PictureView() {
  if (sampler_ != 0) glDeleteSamplers(1, &sampler_);
}

void PictureView::beforePicture(const void* /*drawList*/, const void* command) {
  const auto* cmd = static_cast<const ImDrawCmd*>(command);
  // The sampler's GL name comes through the callback's user data, an integer stored in the pointer
  // when the callback was queued.
  const auto sampler = static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd->UserCallbackData));
  glDisable(GL_BLEND);
  // While bound to unit 0, the sampler's filtering and wrapping replace the texture's own; the
  // reset callback queued after the image sets ImGui's state back.
  glBindSampler(0, sampler);
}

void PictureView::draw(const ScreenRect& rect, unsigned texture) {
  // The demo drew the whole window; the panel's parts cover most of it, the rest is black.
  glClear(GL_COLOR_BUFFER_BIT);
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  draw->AddCallback(
      [](const ImDrawList* list, const ImDrawCmd* cmd) { beforePicture(list, cmd); },
      reinterpret_cast<void*>(static_cast<std::uintptr_t>(sampler_)));
  // Render targets are upside down to ImGui's coordinates.
  draw->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)), ImVec2(rect.x, rect.y),
                 ImVec2(rect.right(), rect.bottom()), ImVec2(0, 1), ImVec2(1, 0));
  draw->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}
