// A video of the loop range (or of the selection's span) rendered from the panel. The
// editor's demo keeps running untouched: the tracks as the editor has them, saved or
// not, go into a temporary data folder (beside links to the rest of the data folder), and
// the program itself renders that folder's demo in a child process (--capture with
// --from and --to), whose progress lines the panel reads back.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/sync_tracks.h"
#include "editor/render_process.h"

struct RenderRequest {
  std::filesystem::path dataFolder;  // the --data folder whose shaders, drawings and music play; empty for none
  std::string cut = "original";
  int firstRow = 0;
  int lastRow = 0;  // rendered through the end of this row
  int width = 1280;
  int height = 720;
  std::filesystem::path output;
  std::map<std::string, std::vector<SyncKey>> tracks;
  // Where a track's file goes in a data folder (tracks/sync_TimeSpeed.track).
  std::function<std::filesystem::path(const std::string& track)> trackPath;
};

// "mydemo-rows-96-223.mp4", named after the data folder and the rows.
std::filesystem::path renderFileName(const std::filesystem::path& dataFolder, int firstRow, int lastRow);
// The seconds of the music where row `row` begins.
double rowSeconds(int row);
// The child's arguments for a render of `request` from the data folder `folder`.
std::vector<std::string> renderArguments(const RenderRequest& request, const std::filesystem::path& folder);
// The percent of a capture's progress line ("capture  35%  …"); nothing for another line.
std::optional<int> captureProgressPercent(const std::string& line);

class RenderJob {
 public:
  enum class State { Idle, Running, Finished, Failed, Cancelled };

  RenderJob() = default;
  ~RenderJob();
  RenderJob(const RenderJob&) = delete;
  RenderJob& operator=(const RenderJob&) = delete;

  // Writes the temporary folder and starts the child; false with the reason.
  bool start(const RenderRequest& request, const std::filesystem::path& program, std::string& error);
  // Reads what the child said; once it has ended, the state says how.
  void poll();
  void cancel();

  State state() const { return state_; }
  bool running() const { return state_ == State::Running; }
  int percent() const { return percent_; }
  // The child's last line: its progress, what it is doing, or how it ended; empty until it says anything.
  const std::string& message() const { return message_; }
  const std::filesystem::path& output() const { return output_; }
  double secondsTaken() const { return seconds_; }

 private:
  void removeFolder();

  RenderProcess process_;
  State state_ = State::Idle;
  int percent_ = 0;
  std::string message_;
  std::filesystem::path folder_;
  std::filesystem::path output_;
  bool cancelled_ = false;
  double started_ = 0;
  double seconds_ = 0;
};
