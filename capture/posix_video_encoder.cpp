/*
 * Runs the encoder as a child process fed through a pipe. start lays out its descriptors (frames
 * on 0, its messages into an unlinked file on 2, the soundtrack on 3); writeFrame pushes frame
 * bytes; running polls for an early exit; and finish closes the pipe and reaps the child. Process
 * holds the state these calls share. The message file stays open after finish, so lastMessageLines
 * can quote the encoder once it has ended.
 */
#include "capture/video_encoder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "capture/posix_spawn.h"

struct VideoEncoder::Process {
  pid_t pid = -1;
  int input = -1;     // our end of the frame pipe
  int messages = -1;  // the encoder's stderr, an unlinked temporary file
  int exitStatus = -1;

  void collect(int status) {
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid = -1;
  }
};

VideoEncoder::VideoEncoder() : process_(std::make_unique<Process>()) {}

// A child that is still running gets its input closed and is waited for, so it is not left
// unreaped.
VideoEncoder::~VideoEncoder() {
  if (process_->pid > 0) finish();
  if (process_->messages >= 0) close(process_->messages);
}

bool VideoEncoder::start(const std::string& program, const std::vector<std::string>& arguments,
                         const SoundtrackFile& soundtrack, std::string& error) {
  const int audioFd = soundtrack.descriptor();
  int& messages = process_->messages;
  pid_t& pid = process_->pid;
  int pipeFds[2];
  // O_CLOEXEC keeps both ends out of other children; the dup2 onto 0 gives the encoder its own
  // copy without the flag.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  messages = anonymousFile();
  if (messages < 0) {
    error = std::string("cannot make a temporary file: ") + std::strerror(errno);
    close(pipeFds[0]);
    close(pipeFds[1]);
    return false;
  }
  // A larger pipe lets a whole small frame through in one go.
  fcntl(pipeFds[1], F_SETPIPE_SZ, 1 << 20);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, messages, 2);
  // dup2 onto itself would keep close-on-exec set; a copy through a free number does not.
  if (audioFd == 3) {
    posix_spawn_file_actions_adddup2(&actions, audioFd, 4);
    posix_spawn_file_actions_adddup2(&actions, 4, 3);
    posix_spawn_file_actions_addclose(&actions, 4);
  } else {
    posix_spawn_file_actions_adddup2(&actions, audioFd, 3);
  }
  // The encoder keeps only descriptors 0 to 3.
  posix_spawn_file_actions_addclosefrom_np(&actions, 4);

  const int result = spawnInOwnGroup(program, arguments, actions, pid);
  posix_spawn_file_actions_destroy(&actions);
  // With the read end closed here, the encoder is the only reader, so a write after it exits fails
  // with EPIPE instead of blocking.
  close(pipeFds[0]);
  if (result != 0) {
    pid = -1;
    close(pipeFds[1]);
    error = "cannot start " + program + ": " + std::strerror(result);
    return false;
  }
  process_->input = pipeFds[1];
  return true;
}

bool VideoEncoder::writeFrame(const std::uint8_t* data, std::size_t size) {
  const int input = process_->input;
  if (input < 0) return false;
  while (size > 0) {
    const ssize_t written = write(input, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;  // EPIPE: the encoder has gone
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool VideoEncoder::running() {
  Process& p = *process_;
  if (p.pid <= 0) return false;
  int status = 0;
  // collect sets pid to -1, so finish does not wait for the child again.
  if (waitpid(p.pid, &status, WNOHANG) == p.pid) p.collect(status);
  return p.pid > 0;
}

int VideoEncoder::finish() {
  Process& p = *process_;
  if (p.input >= 0) {
    // Closing the pipe is the encoder's end of input; waiting before this would not return while
    // the encoder still waits for frames.
    close(p.input);
    p.input = -1;
  }
  while (p.pid > 0) {
    int status = 0;
    const pid_t r = waitpid(p.pid, &status, 0);
    if (r == p.pid) {
      p.collect(status);
    } else if (r < 0 && errno != EINTR) {
      p.pid = -1;
    }
  }
  // -1 when no child was started or waitpid failed.
  return p.exitStatus;
}

std::vector<std::string> VideoEncoder::lastMessageLines(std::size_t count) const {
  const int messages = process_->messages;
  if (messages < 0) return {};
  const off_t size = lseek(messages, 0, SEEK_END);
  // The tail is enough for the last lines.
  const off_t from = size > 16384 ? size - 16384 : 0;
  std::string text(static_cast<std::size_t>(size - from), '\0');
  const ssize_t got = pread(messages, text.data(), text.size(), from);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return lastLines(text, count);
}
