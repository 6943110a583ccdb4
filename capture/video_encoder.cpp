/*
 * Runs the encoder as a POSIX child process. start spawns it with a pipe's read end as standard
 * input, standard output thrown away, standard error into the messages file and the soundtrack on
 * descriptor 3, and writeFrame pushes raw frames into the pipe's write end. running polls the
 * child without blocking; finish closes the pipe so the encoder reads end of input, then reaps it,
 * and both record the exit status through collect. lastMessageLines reads the messages file's
 * tail, which stays open until the object goes.
 */
#include "capture/video_encoder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "capture/child_process.h"


VideoEncoder::~VideoEncoder() {
  if (pid_ > 0) finish();
  if (messages_ >= 0) close(messages_);
}

bool VideoEncoder::start(const std::string& program, const std::vector<std::string>& arguments, int audioFd,
                         std::string& error) {
  int pipeFds[2];
  // Close-on-exec keeps both ends out of the child except as the copies made below; a leaked write
  // end would keep the encoder's input from ever ending.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  messages_ = anonymousFile();
  if (messages_ < 0) {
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
  posix_spawn_file_actions_adddup2(&actions, messages_, 2);
  // dup2 onto itself would keep close-on-exec set; a copy through a free number does not.
  if (audioFd == 3) {
    // With the soundtrack already on 3: copy it to 4, copy it back onto 3 without close-on-exec,
    // then close 4.
    posix_spawn_file_actions_adddup2(&actions, audioFd, 4);
    posix_spawn_file_actions_adddup2(&actions, 4, 3);
    posix_spawn_file_actions_addclose(&actions, 4);
  } else {
    posix_spawn_file_actions_adddup2(&actions, audioFd, 3);
  }
  // The child keeps only descriptors 0 to 3.
  posix_spawn_file_actions_addclosefrom_np(&actions, 4);

  const int result = spawnInOwnGroup(program, arguments, actions, pid_);
  posix_spawn_file_actions_destroy(&actions);
  // The parent never reads the pipe; only the child's copy of this end stays open.
  close(pipeFds[0]);
  if (result != 0) {
    pid_ = -1;
    close(pipeFds[1]);
    error = "cannot start " + program + ": " + std::strerror(result);
    return false;
  }
  input_ = pipeFds[1];
  return true;
}

bool VideoEncoder::writeFrame(const std::uint8_t* data, std::size_t size) {
  if (input_ < 0) return false;
  while (size > 0) {
    const ssize_t written = write(input_, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;  // EPIPE: the encoder has gone
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

void VideoEncoder::collect(int status) {
  // A signal maps above 128: SIGKILL (9) gives 137.
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  pid_ = -1;
}

bool VideoEncoder::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs, leaving pid_ set.
  if (waitpid(pid_, &status, WNOHANG) == pid_) collect(status);
  return pid_ > 0;
}

int VideoEncoder::finish() {
  if (input_ >= 0) {
    close(input_);
    input_ = -1;
  }
  while (pid_ > 0) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, 0);
    if (r == pid_) {
      collect(status);
    } else if (r < 0 && errno != EINTR) {
      pid_ = -1;
    }
  }
  return exitStatus_;
}

std::vector<std::string> VideoEncoder::lastMessageLines(std::size_t count) const {
  std::vector<std::string> lines;
  if (messages_ < 0) return lines;
  const off_t size = lseek(messages_, 0, SEEK_END);
  // The tail is enough for the last lines.
  const off_t from = size > 16384 ? size - 16384 : 0;
  std::string text(static_cast<std::size_t>(size - from), '\0');
  const ssize_t got = pread(messages_, text.data(), text.size(), from);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  if (lines.size() > count) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(count));
  return lines;
}
