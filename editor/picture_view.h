// The demo's picture in the editor: the frame's output texture (the window's size) drawn
// scaled into the area the panel leaves, its proportions kept by the layout. Its pixels
// are shown as the frame holds them, without blending over what was there, and smoothed
// when scaled down. Needs the GL context; make it after the panel's layer started.
#pragma once

#include "editor/editor_layout.h"

class PictureView {
 public:
  PictureView();
  ~PictureView();
  PictureView(const PictureView&) = delete;
  PictureView& operator=(const PictureView&) = delete;

  // Clears the window around the picture and queues the picture behind the panel's windows.
  void draw(const ScreenRect& rect, unsigned texture);

 private:
  static void beforePicture(const void* drawList, const void* command);
  unsigned sampler_ = 0;
};
