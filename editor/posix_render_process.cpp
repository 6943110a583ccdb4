// The render child on POSIX: fork and exec with one pipe for its output.
#include "editor/render_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Five seconds: how long the destructor waits after SIGINT before it sends SIGKILL.
constexpr double interruptGrace = 5.0;  // seconds a child has to finish after an interrupt

// A normal exit gives its code; a death by a signal gives 128 plus the signal, as shells report
// it, so SIGKILL (9) gives 137; anything else gives -1.
int statusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

}  // namespace

RenderProcess::~RenderProcess() {
  if (pid_ > 0) {
    interrupt();
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(interruptGrace);
    // running() reaps the child and sets pid_ to -1 once it ends, so polling every 20 ms stops as
    // soon as it is gone.
    while (running() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A pid still set means the child outlived the grace: the whole group is killed and the child
    // reaped.
    if (pid_ > 0) {
      ::kill(-pid_, SIGKILL);
      int waitStatus = 0;
      waitpid(pid_, &waitStatus, 0);
      pid_ = -1;
    }
  }
  if (output_ >= 0) close(output_);
}

bool RenderProcess::start(const std::string& program, const std::vector<std::string>& arguments, std::string& error) {
  int pipeEnds[2];
  // O_CLOEXEC keeps both ends out of other programs the editor starts; the copies dup2 makes in
  // the child lose the flag, so its stdout and stderr survive exec.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe for the render: ") + std::strerror(errno);
    return false;
  }
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The argument vector and the failure message are built before fork, so the child only makes
  // async-signal-safe calls; argv points into `words`, which lives until exec.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string cannotRun = "cannot run " + program + ": ";

  const pid_t pid = fork();
  if (pid < 0) {
    error = std::string("cannot start the render: ") + std::strerror(errno);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return false;
  }
  if (pid == 0) {
    // The child leads a process group of its own, so a signal sent to the group reaches it and
    // whatever it starts, never the editor.
    setpgid(0, 0);
    // Only async-signal-safe calls from here to exec.
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) {
      dup2(nothing, STDIN_FILENO);
      if (nothing != STDIN_FILENO) close(nothing);
    }
    dup2(pipeEnds[1], STDOUT_FILENO);
    dup2(pipeEnds[1], STDERR_FILENO);
    // The editor may have set signals aside (SIGPIPE ignored while it runs); the child starts clean.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &plain, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // execv takes program as a path and does not search PATH.
    execv(argv[0], argv.data());
    const char* reason = std::strerror(errno);
    (void)!write(STDERR_FILENO, cannotRun.data(), cannotRun.size());
    (void)!write(STDERR_FILENO, reason, std::strlen(reason));
    (void)!write(STDERR_FILENO, "\n", 1);
    // 127 marks a program that could not be run; statusOf passes it on as it is.
    _exit(127);
  }
  // Both sides set the group, so it exists whichever of the two runs first.
  setpgid(pid, pid);  // also here, so that an interrupt sent at once finds the group
  // Closing the parent's write end lets read see the end of the output once the child's side is
  // closed.
  close(pipeEnds[1]);
  // Non-blocking, so readAvailable returns at once when the child has written nothing new.
  fcntl(pipeEnds[0], F_SETFL, fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);
  if (output_ >= 0) close(output_);
  output_ = pipeEnds[0];
  pid_ = pid;
  // A new child starts with no status and no lines held from an earlier run.
  status_ = -1;
  pending_.clear();
  lines_.clear();
  return true;
}

void RenderProcess::readAvailable() {
  if (output_ < 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(output_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // A negative result (no data for now) stops the reading; zero is the end of the output, and
    // the pipe is closed.
    if (got <= 0) {
      if (got == 0) {
        close(output_);
        output_ = -1;
      }
      break;
    }
    for (ssize_t i = 0; i < got; ++i) {
      const char c = buffer[i];
      // A carriage return also ends a line, so progress rewritten in place comes out as separate
      // lines; empty lines are dropped, and so are escape bytes, though the rest of an escape
      // sequence stays.
      if (c == '\n' || c == '\r') {
        if (!pending_.empty()) lines_.push_back(std::move(pending_));
        pending_.clear();
      } else if (c != '\033') {
        pending_ += c;
      }
    }
  }
  // At the end of the output, a last line with no newline is kept.
  if (output_ < 0 && !pending_.empty()) {
    lines_.push_back(std::move(pending_));
    pending_.clear();
  }
}

std::vector<std::string> RenderProcess::takeLines() {
  readAvailable();
  std::vector<std::string> lines;
  // The swap hands the lines out and leaves the store empty for what follows.
  lines.swap(lines_);
  return lines;
}

bool RenderProcess::running() {
  if (pid_ <= 0) return false;
  int waitStatus = 0;
  // WNOHANG: 0 means the child is still running.
  const pid_t ended = waitpid(pid_, &waitStatus, WNOHANG);
  if (ended == 0) return true;
  // When waitpid fails, the status stays -1, but the pid is cleared all the same.
  if (ended == pid_) status_ = statusOf(waitStatus);
  pid_ = -1;
  readAvailable();  // what it wrote last
  return false;
}

void RenderProcess::interrupt() {
  // The negative pid sends the signal to the child's whole process group.
  if (pid_ > 0) ::kill(-pid_, SIGINT);
}

std::filesystem::path thisProgram() {
  std::error_code error;
  // The link /proc/self/exe names the running program; an empty path comes back when it cannot be
  // read.
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

std::filesystem::path makeTemporaryFolder(const std::string& prefix, std::string& error) {
  std::error_code pathError;
  // mkdtemp replaces the six X characters in the string itself; the temporary folder's own error
  // is not checked here.
  std::string path = (std::filesystem::temp_directory_path(pathError) / (prefix + "-XXXXXX")).string();
  if (mkdtemp(path.data()) == nullptr) {
    error = "cannot make a temporary folder: " + std::string(std::strerror(errno));
    // An empty path with `error` set means no folder was made.
    return {};
  }
  return path;
}
