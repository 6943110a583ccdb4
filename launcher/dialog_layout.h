// Where the start-up dialog's widgets sit, computed from the window size alone so the
// geometry can be checked without a display.
//
// The picture fills the window; the widgets live in the right-hand 30 % column. From the
// bottom up: a 20 % block holding the two buttons (10 pixels of margin on every side,
// 10 pixels between them), 10 % of free space, then three rows of 5 % each for the
// resolution list, the Fullscreen and the Loop checkbox (each with 10 pixels of margin at
// its top and left); the rest above and the left 70 % stay free for the picture. The
// "Cut" and "Scale" choices, our own additions, take the free space below the list, the
// upper and the lower half, as rows like the others.
#pragma once

struct DialogRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const DialogRect&) const = default;
};

struct DialogLayout {
  DialogRect loop;
  DialogRect fullscreen;
  DialogRect resolution;
  DialogRect cut;
  DialogRect scale;
  DialogRect demo;  // above quit
  DialogRect quit;
};

DialogLayout startupDialogLayout(int width, int height);
