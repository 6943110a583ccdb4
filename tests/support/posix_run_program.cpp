/*
 * Runs a program as a child process for tests. The constructor makes two temporary files and
 * forks. The child resets signals, sends stdout and stderr into the files, takes stdin from
 * /dev/null, applies the environment changes and execs. The parent polls or blocks in waitpid.
 * collect turns the wait status into an exit code, reads both files into the result and sets pid_
 * to -1, which every other method takes as finished. runVorlund and runTool wrap this for
 * VORLUND_BINARY and for helper tools.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// A file that cannot be read yields an empty string.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

std::string temporaryFile(const char* pattern) {
  std::string path = pattern;
  // mkstemp fills in the X's and creates the file; the descriptor is closed at once, because only
  // the name is needed and the child reopens the file by path.
  const int fd = mkstemp(path.data());
  if (fd >= 0) close(fd);
  return path;
}

// In the child: output to the files, no input, the environment changed, then exec.
[[noreturn]] void execChild(const std::string& executable, const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment, const std::string& outPath,
                            const std::string& errPath, bool searchPath) {
  setpgid(0, 0);  // its own group, so a kill reaches anything it started
  // Started as from a shell's prompt: no signal ignored or blocked that the test runner's
  // own parent may have set aside (nohup's SIGHUP, a runner's SIGPIPE).
  for (const int number : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2}) {
    signal(number, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Opened without O_CREAT, so the files must already exist, which temporaryFile ensures.
  const int outFd = open(outPath.c_str(), O_WRONLY | O_TRUNC);
  const int errFd = open(errPath.c_str(), O_WRONLY | O_TRUNC);
  const int devNull = open("/dev/null", O_RDONLY);
  dup2(outFd, 1);
  dup2(errFd, 2);
  dup2(devNull, 0);
  // No snapshots on disk between the runs of tests unless a test asks for them: each run
  // shows what a run of its own makes.
  setenv("VORLUND_CACHE", "off", 1);
  for (const std::string& e : environment) {
    const auto eq = e.find('=');
    // An entry "NAME=" with nothing after the '=' unsets NAME instead of setting it empty.
    if (eq == e.size() - 1) {
      unsetenv(e.substr(0, eq).c_str());
    } else {
      // putenv keeps the pointer itself; the string stays valid because exec follows in this same
      // process.
      putenv(const_cast<char*>(e.c_str()));
    }
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(executable.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (searchPath) {
    execvp(executable.c_str(), argv.data());
  } else {
    execv(executable.c_str(), argv.data());
  }
  // Reached only if exec failed.
  _exit(127);
}

}  // namespace

RunningProgram::RunningProgram(const std::string& executable, const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment)
    : outPath_(temporaryFile("/tmp/vorlund-out-XXXXXX")), errPath_(temporaryFile("/tmp/vorlund-err-XXXXXX")) {
  // A bare name is searched for on PATH, as a shell would do; a name with a slash is used as a
  // path.
  const bool searchPath = executable.find('/') == std::string::npos;
  pid_ = fork();
  // A failed fork leaves pid_ at -1, so every method treats the program as already finished.
  if (pid_ == 0) execChild(executable, arguments, environment, outPath_, errPath_, searchPath);
}

RunningProgram::~RunningProgram() {
  // A timeout of 0 kills a child that is still running at once, then reaps it.
  if (pid_ > 0) waitForExit(0);
  std::remove(outPath_.c_str());
  std::remove(errPath_.c_str());
}

void RunningProgram::collect(int status) {
  // A death by signal follows the shell convention, for example SIGKILL (9) gives 137.
  result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result_.out = fileBytes(outPath_);
  result_.err = fileBytes(errPath_);
  pid_ = -1;
}

long long RunningProgram::processId() const { return pid_ > 0 ? pid_ : 0; }

bool RunningProgram::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child runs; once it returns the pid, the child is
  // reaped and collected.
  if (waitpid(pid_, &status, WNOHANG) == pid_) collect(status);
  return pid_ > 0;
}

void RunningProgram::sendSignal(int number) {
  // Signals only a child not yet reaped, so the pid never refers to a process already collected.
  if (running()) kill(pid_, number);
}

bool RunningProgram::waitForExit(double timeoutSeconds) {
  if (pid_ <= 0) return true;
  int status = 0;
  // A negative timeout blocks until the child ends.
  if (timeoutSeconds < 0) {
    waitpid(pid_, &status, 0);
    collect(status);
    return true;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  // Polls every 20 ms until the deadline.
  while (std::chrono::steady_clock::now() < deadline) {
    if (!running()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!running()) return true;
  // The negative pid reaches the whole group the child made with setpgid; the second kill covers a
  // child that had not yet called setpgid.
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  collect(status);
  // false means the program had to be killed.
  return false;
}

ProgramResult runVorlund(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  RunningProgram program(VORLUND_BINARY, arguments, environment);
  program.waitForExit();
  return program.result();
}

int runTool(const std::vector<std::string>& command, const std::vector<std::string>& environment,
            double timeoutSeconds, std::string* out) {
  // An empty command starts nothing and gives -1.
  if (command.empty()) return -1;
  RunningProgram tool(command.front(), {command.begin() + 1, command.end()}, environment);
  tool.waitForExit(timeoutSeconds);
  // Only stdout is handed back; stderr stays in the result.
  if (out != nullptr) *out = tool.result().out;
  return tool.result().exitCode;
}
