// The music: playback of the soundtrack, its position (the demo's master clock), the
// restart at row 120 when it ends, and the spectrum analysis behind `demo.audio.bassIntegrated`.
#pragma once

#include <cstdint>
#include <vector>

#include "core/position_source.h"

// Opens the audio output and the music stream "Data/Musik.ogg" (found as music_file.h
// says: working directory, beside the program, installed layout). A failure ends the process with the audio
// layer's error code. `offline` decodes without a device, at positions the caller sets.
void openMusic(bool offline, bool loop);
void startMusic();
void closeMusic();

// Seconds of music heard so far (asked anew on every call).
double musicPosition();
// Length of the music in seconds.
double musicLength();

// Live runs: holds the music, and with it the clock, still; or lets it play on.
void setMusicPaused(bool paused);
bool musicPaused();
// Jumps the music to `seconds`, within its length.
void setMusicPosition(double seconds);

// While the demo is stepped through time faster than it plays (a jump forward), the
// position is what the stepping sets with setOfflineMusicPosition() and the spectrum is
// taken from the decoded file there, as in offline runs; live music stands still
// meanwhile and goes on from `seconds` when the steps end.
void beginMusicSteps(double seconds);
void endMusicSteps(double seconds);

// Offline runs: the position the next reads and the spectrum refer to.
void setOfflineMusicPosition(double seconds);
// Where setOfflineMusicPosition(seconds) puts the music: when it loops, a time past its end
// goes on from row 120, as the live stream restarts.
double offlineMusicPositionAt(double seconds);

// Offline runs: length of the music in seconds, and its decoded 16-bit stereo PCM of
// [fromByte, toByte), clipped to the music (the soundtrack of a video capture).
double offlineMusicSeconds();
// Frames per second of the opened music: byte positions count frames at this rate.
int musicRate();
std::vector<std::int16_t> offlineMusicPcm(std::int64_t fromByte, std::int64_t toByte);

// Runs on the mixing thread when the decoder reaches the end: back to row 120 (to the
// beginning when the file is shorter than that).
void onMusicEnd();

// Reads the spectrum and adds the bass level to `demo.audio.bassIntegrated`.
void analyseSpectrum();

// True once the music has ended for good (only when it does not loop).
bool musicFinished();
// How often the music has restarted at row 120 since it was opened.
int musicRestarts();

// The music position as the frame loop's clock.
class MusicClock : public PositionSource {
 public:
  double position() override { return musicPosition(); }
};
