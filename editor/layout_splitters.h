// The two splitters between the editor's parts: the bar above the timeline drags its
// height, the bar left of the inspector its width. Drawn on the window's background and
// handled from the mouse directly, as they lie between the panel's windows.
#pragma once

#include "editor/editor_layout.h"

class LayoutSplitters {
 public:
  // Follows the mouse on the splitters and changes `sizes`; draws them.
  void handle(const EditorLayout& layout, LayoutSizes& sizes);

 private:
  enum class Dragging { None, Timeline, Inspector };
  Dragging dragging_ = Dragging::None;
};
