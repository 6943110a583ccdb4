// The inspector's section that renders the loop range (or the selection's span) to a
// video: the size, the buttons, the capture's progress while it runs, and how it ended.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "editor/render_job.h"
#include "editor/timeline_state.h"
#include "editor/track_edits.h"

struct RenderPanelContext {
  const TrackEdits& edits;
  const TimelineState& state;
  bool looping = false;
  std::array<int, 2> loopRows{0, 0};
  std::filesystem::path dataFolder;  // the --data folder; empty when the demo's own content plays
  std::filesystem::path namedAfter;  // the folder the video is named after
  std::function<std::filesystem::path(const std::string& track)> trackPath;
};

class RenderPanel {
 public:
  void draw(RenderPanelContext& context);
  // Starts a render of rows [first, last]; false with the reason said in the panel.
  bool start(RenderPanelContext& context, int first, int last);
  RenderJob& job() { return job_; }

  int width = 1280;
  int height = 720;

 private:
  RenderJob job_;
  std::string problem_;
};
