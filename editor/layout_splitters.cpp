/*
 * handle() runs every frame. It reads the mouse from ImGui and starts a drag when the left button
 * goes down on a splitter that no ImGui window covers. While the button stays down it moves the
 * size by the mouse's movement, and it paints both bars on the background draw list, lighter when
 * hovered or dragged. The drag persists between frames in dragging_, so the mouse may leave the
 * bar while dragging.
 */
#include "editor/layout_splitters.h"

#include <imgui.h>

namespace {

const ImU32 splitterColour = IM_COL32(60, 66, 80, 255);
const ImU32 activeColour = IM_COL32(110, 130, 170, 255);

}  // namespace

void LayoutSplitters::handle(const EditorLayout& layout, LayoutSizes& sizes) {
  const ImGuiIO& io = ImGui::GetIO();
  const float x = io.MousePos.x;
  const float y = io.MousePos.y;
  // The mouse over any ImGui window is over the panel rather than the gap between windows, so
  // neither splitter reacts.
  const bool overWindow = ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow);
  const bool onTimeline = !overWindow && layout.timelineSplitter.contains(x, y);
  const bool onInspector = !overWindow && layout.inspectorSplitter.contains(x, y);
  if (dragging_ == Dragging::None && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
    if (onTimeline) dragging_ = Dragging::Timeline;
    // Should the two bars overlap under the mouse, the inspector's drag wins, being set last.
    if (onInspector) dragging_ = Dragging::Inspector;
  }
  if (dragging_ != Dragging::None && !io.MouseDown[ImGuiMouseButton_Left]) dragging_ = Dragging::None;
  // Subtracting the movement makes dragging up grow the timeline: the bar moved 10 pixels up adds
  // 10 to its height.
  if (dragging_ == Dragging::Timeline) sizes.timelineHeight -= io.MouseDelta.y;
  // In the same way, dragging the bar left widens the inspector.
  if (dragging_ == Dragging::Inspector) sizes.inspectorWidth -= io.MouseDelta.x;
  if (onTimeline || dragging_ == Dragging::Timeline) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNS);
  if (onInspector || dragging_ == Dragging::Inspector) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);

  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  const ScreenRect& t = layout.timelineSplitter;
  const ScreenRect& i = layout.inspectorSplitter;
  draw->AddRectFilled(ImVec2(t.x, t.y), ImVec2(t.right(), t.bottom()),
                      dragging_ == Dragging::Timeline || onTimeline ? activeColour : splitterColour);
  draw->AddRectFilled(ImVec2(i.x, i.y), ImVec2(i.right(), i.bottom()),
                      dragging_ == Dragging::Inspector || onInspector ? activeColour : splitterColour);
}
