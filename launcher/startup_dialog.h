// The launcher shown before the demo: the picture, the resolution list, the Fullscreen
// and Loop checkboxes, the Cut and Scale lists, "Demo!" and "Quit".
#pragma once

#include "assets/track_cuts.h"
#include "core/demo_state.h"

// Blocks until the dialog closes and fills settings with the viewer's choices (the render
// scale from "Scale" among them), and `cut` with the track set chosen under "Cut". True
// only when "Demo!" was pressed; "Quit", the close box, or a failure while building the
// dialog (no video mode list, no picture) return false.
bool runStartupDialog(DemoSettings& settings, TrackCut& cut);
