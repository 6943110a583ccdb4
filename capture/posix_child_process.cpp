/*
 * Runs a program to its end under a time limit and returns its exit status and output. runToEnd
 * sends the child's standard output and error into unlinked temporary files from anonymousFile,
 * starts it with spawnInOwnGroup, polls until it is reaped, and then reads both files back with
 * readWholeFile.
 */
#include "capture/child_process.h"
#include "capture/posix_spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

int anonymousFile() {
  std::error_code error;
  std::string path = (std::filesystem::temp_directory_path(error) / "vorlund-output-XXXXXX").string();
  const int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd >= 0) unlink(path.c_str());
  return fd;
}

std::string readWholeFile(int fd) {
  std::string text;
  char buffer[4096];
  off_t at = 0;
  for (;;) {
    // pread from offset 0 reads the whole file, wherever the child's writes left the shared file
    // offset.
    const ssize_t got = pread(fd, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
  return text;
}

int spawnInOwnGroup(const std::string& program, const std::vector<std::string>& arguments,
                    const posix_spawn_file_actions_t& actions, pid_t& pid) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Group 0 puts the child in a new group whose id is its own pid.
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGPIPE);
  // Ignored signals stay ignored across exec and the blocked mask is inherited, so both are reset
  // for the child.
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // posix_spawn does no PATH search, so program must be a path to the file.
  const int result = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return result;
}

ProgramRun runToEnd(const std::string& program, const std::vector<std::string>& arguments, double timeoutSeconds) {
  ProgramRun run;
  const int out = anonymousFile();
  const int err = anonymousFile();
  if (out < 0 || err < 0) {
    run.err = std::string("cannot make a temporary file: ") + std::strerror(errno);
    if (out >= 0) close(out);
    if (err >= 0) close(err);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Files rather than pipes: the child never blocks on a full pipe while this side only polls for
  // its end.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  pid_t pid = -1;
  const int started = spawnInOwnGroup(program, arguments, actions, pid);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) {
    run.err = "cannot start " + program + ": " + std::strerror(started);
  } else {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    bool collected = false;
    for (;;) {
      const pid_t r = waitpid(pid, &status, WNOHANG);
      if (r == pid) {
        collected = true;
        break;
      }
      if (r < 0 && errno != EINTR) break;
      // SIGKILL is sent only once; the loop keeps polling until the killed child is reaped.
      if (std::chrono::steady_clock::now() > deadline && !run.timedOut) {
        run.timedOut = true;
        kill(pid, SIGKILL);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal reads as 128 plus the signal's number, e.g. 137 for SIGKILL; when
    // waitpid fails, exitStatus keeps its initial value.
    if (collected) run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = readWholeFile(out);
    run.err = readWholeFile(err);
  }
  close(out);
  close(err);
  return run;
}
