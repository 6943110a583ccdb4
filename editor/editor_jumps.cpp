#include "editor/editor_jumps.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/demo_state.h"
#include "engine/frame_composition.h"
#include "engine/music.h"
#include "engine/track_registry.h"
#include "gfx/gl.h"
#include "platform/gl_window.h"

namespace {

// Work of a jump or of the background run per pass: the panel still answers several
// times a second.
constexpr double sliceSeconds = 0.05;

void clearTarget(RenderTarget& target) {
  target.bind();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  target.unbind();
}

void blit(GLuint from, GLuint to, int width, int height) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glReadBuffer(from != 0 ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  if (to == 0) glDrawBuffer(GL_BACK);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

double rowOfFrame(std::int64_t frame) { return static_cast<double>(frame) / 60.0 / static_cast<double>(rowDuration); }

std::int64_t lastFrameOfMusic() { return static_cast<std::int64_t>(std::floor(musicLength() * 60.0)); }

}  // namespace

EditorJumps::EditorJumps(Registries& registries, std::size_t capBytes) : registries_(registries), store_(capBytes) {
  makeTargets();
}

EditorJumps::~EditorJumps() {
  screen_.release();
  shown_.release();
}

void EditorJumps::makeTargets() {
  screen_.release();
  shown_.release();
  // The window's pixels, as its back buffer has them (more than the targets' at a render
  // scale below 1).
  screen_.create(windowPixelSize().x, windowPixelSize().y, GL_RGB8);
  shown_.create(windowPixelSize().x, windowPixelSize().y, GL_RGB8);
  // What a straight run's window holds before its first frame.
  clearTarget(screen_);
  clearTarget(shown_);
}

bool EditorJumps::pass(FrameLoop& loop, bool paused) {
  if (loop_ == nullptr) {
    loop_ = &loop;
    // Before the first frame: the demo as built is the straight run's frame 0.
    run_.emplace(registries_, loop, store_, &screen_,
                 [](std::int64_t frame) { setOfflineMusicPosition(static_cast<double>(frame) / 60.0); });
  }
  const bool resized = screen_.width != windowPixelSize().x || screen_.height != windowPixelSize().y;
  const std::size_t before = store_.count();
  store_.followContent(registeredTracks(), registries_.fixedScene, frameTarget.width, frameTarget.height);
  if (resized) {
    // A demo of another size: what the snapshots held is gone, so the jumps start afresh
    // from the demo as it is now.
    const bool stepping = seek_ || live_;
    seek_.reset();
    live_.reset();
    makeTargets();
    if (stepping) endMusicSteps(musicPosition());
    run_.emplace(registries_, loop, store_, &screen_,
                 [](std::int64_t frame) { setOfflineMusicPosition(static_cast<double>(frame) / 60.0); });
    startFromHereWhenNeeded();
    return false;
  }
  const bool contentChanged = store_.count() < before;

  if (seek_) {
    // An edit under a jump: the snapshots it went from may be gone; it starts again.
    if (contentChanged) seek_.emplace(*run_, seek_->target());
    seek_->work(sliceSeconds);
    if (seek_->takeNewPicture() && !seek_->finished()) blit(screen_.fbo, shown_.fbo, screen_.width, screen_.height);
    if (!seek_->finished()) return true;
    finishJump(loop);
    return false;
  }

  if (pending_) {
    jump(*pending_);
    pending_.reset();
    return pass(loop, paused);
  }
  const DemoSnapshot* furthest = store_.latestAtOrBefore(std::numeric_limits<std::int64_t>::max(), true);
  const bool covered = furthest != nullptr && furthest->frame >= lastFrameOfMusic();
  if (!paused || (covered && !live_)) {
    if (live_) stopBackground();
    return false;
  }
  if (!live_) startBackground();
  // First the simulation alone, stepped over the whole music (a tick costs a fraction of a
  // drawn frame): every jump's approximate picture is then near. Then every frame drawn
  // from the last exact snapshot, for the exact pictures.
  const DemoSnapshot* furthestAny = store_.latestAtOrBefore(std::numeric_limits<std::int64_t>::max(), false);
  const bool stepping = furthestAny == nullptr || furthestAny->frame < lastFrameOfMusic();
  if (stepping) {
    // Stepping on from where the last slice stopped, unless the run was put elsewhere.
    if (contentChanged || run_->trailsExact() || furthestAny == nullptr || run_->frame() < furthestAny->frame) {
      run_->restoreLatest(std::numeric_limits<std::int64_t>::max(), false);
    }
  } else if (contentChanged || !run_->trailsExact()) {
    run_->restoreLatest(std::numeric_limits<std::int64_t>::max(), true);
  }
  // Between the slices the music reads where the demo stands for the panel and the keys.
  setOfflineMusicPosition(static_cast<double>(run_->frame()) / 60.0);
  const auto start = std::chrono::steady_clock::now();
  do {
    if (stepping) {
      run_->step();
    } else {
      run_->draw();
    }
    ++backgroundFrames_;
  } while (run_->frame() < lastFrameOfMusic() &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < sliceSeconds);
  if (stepping) {
    if (run_->frame() >= lastFrameOfMusic()) run_->keepSnapshot(false);
    setOfflineMusicPosition(liveSeconds_);
    return true;
  }
  if (run_->frame() >= lastFrameOfMusic()) {
    run_->keepSnapshot(true);
    stopBackground();
    return true;
  }
  setOfflineMusicPosition(liveSeconds_);
  return true;
}

void EditorJumps::startBackground() {
  // The live demo is kept as it stands, and the window shows it still.
  live_ = takeSnapshot({registries_, *loop_, nullptr}, 0, true);
  liveSeconds_ = musicPosition();
  clearTarget(shown_);
  shown_.bind();
  drawFrame(registries_);
  shown_.unbind();
  beginMusicSteps(liveSeconds_);
  run_->restoreLatest(std::numeric_limits<std::int64_t>::max(), true);
}

void EditorJumps::stopBackground() {
  if (!live_) return;
  run_->keepSnapshot(true);
  restoreSnapshot({registries_, *loop_, nullptr}, *live_);
  live_.reset();
  endMusicSteps(liveSeconds_);
}

void EditorJumps::startFromHereWhenNeeded() {
  if (store_.latestAtOrBefore(std::numeric_limits<std::int64_t>::max(), true) != nullptr) return;
  // Screen and state as the window shows them now.
  blit(0, screen_.fbo, screen_.width, screen_.height);
  run_->startFromHere();
}

void EditorJumps::contentReloaded(bool drawings) {
  seek_.reset();
  if (live_) {
    restoreSnapshot({registries_, *loop_, nullptr}, *live_);
    live_.reset();
    endMusicSteps(liveSeconds_);
  }
  if (drawings) {
    store_.clear();
  } else {
    store_.forgetFrom(1);
  }
}

void EditorJumps::jump(std::int64_t frame) {
  if (run_ == std::nullopt) {
    pending_ = frame;  // before the first pass: it starts there
    return;
  }
  startFromHereWhenNeeded();
  if (live_) {
    run_->keepSnapshot(true);  // where the background run got to
    live_.reset();             // the jump replaces the live demo
  }
  if (!seek_) beginMusicSteps(musicPosition());
  // A scrub sends a new row each frame it moves: a jump still stepping towards its first
  // picture goes on from where it stands rather than from its snapshot again.
  if (seek_ && seek_->retarget(frame)) return;
  seek_.emplace(*run_, frame);
}

bool EditorJumps::cancel() {
  if (!seek_) return false;
  seek_->cancel();
  finishJump(*loop_);
  return true;
}

void EditorJumps::finishJump(FrameLoop&) {
  // The demo stands at the frame the jump reached: the window gets the straight run's
  // picture of the frame before, which the next frame blends over.
  blit(screen_.fbo, 0, screen_.width, screen_.height);
  char line[160];
  std::snprintf(line, sizeof line, "%s row %.0f (frame %lld)",
                seek_->phase() == Seek::Phase::done ? "jumped to" : "jump stopped at", rowOfFrame(run_->frame()),
                static_cast<long long>(run_->frame()));
  lastJump_ = line;
  endMusicSteps(static_cast<double>(run_->frame()) / 60.0);
  seek_.reset();
}

void EditorJumps::showPicture() { blit(shown_.fbo, 0, shown_.width, shown_.height); }

std::string EditorJumps::statusLine() const {
  char line[256];
  const double megabytes = static_cast<double>(store_.bytes()) / (1 << 20);
  const double cap = static_cast<double>(store_.capBytes()) / (1 << 20);
  std::string state;
  if (seek_) {
    char jumpLine[128];
    std::snprintf(jumpLine, sizeof jumpLine, "jumping to row %.0f: %s, exact picture %.0f %% (Escape stops)",
                  rowOfFrame(seek_->target()),
                  seek_->approximateReady() ? "approximate picture shown, settling" : "approaching",
                  100.0 * seek_->progress());
    state = jumpLine;
  } else if (live_) {
    char backgroundLine[96];
    const DemoSnapshot* furthestAny = store_.latestAtOrBefore(std::numeric_limits<std::int64_t>::max(), false);
    const bool stepping = furthestAny == nullptr || furthestAny->frame < lastFrameOfMusic();
    // The row first: it is what moves, and a narrow panel cuts the line's end off.
    std::snprintf(backgroundLine, sizeof backgroundLine, "making snapshots in the background: row %.0f, %s",
                  rowOfFrame(run_ ? run_->frame() : 0), stepping ? "stepping" : "drawing");
    state = backgroundLine;
  } else {
    state = lastJump_;
  }
  std::snprintf(line, sizeof line, "%s%ssnapshots %zu (%zu exact), %.0f MB of %.0f", state.c_str(),
                state.empty() ? "" : "\n", store_.count(), store_.fullCount(), megabytes, cap);
  return line;
}
