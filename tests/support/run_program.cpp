/*
 * Runs the program at VORLUND_BINARY as a forked child, with its stdout and stderr in two fresh
 * files under /tmp and its stdin on /dev/null. Once the child has ended, both files are read back
 * into the result and then removed.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Reads the whole file byte for byte; a file that cannot be opened gives "".
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

ProgramResult runVorlund(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  char outPath[] = "/tmp/vorlund-out-XXXXXX";
  char errPath[] = "/tmp/vorlund-err-XXXXXX";
  const int outFd = mkstemp(outPath);
  const int errFd = mkstemp(errPath);
  ProgramResult result;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(outFd, 1);
    dup2(errFd, 2);
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, 0);
    // The entries change only the child's environment, after the fork, and execv hands that
    // environment on.
    for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(VORLUND_BINARY));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(VORLUND_BINARY, argv.data());
    // Only reached when execv fails; 127 is the code a shell gives for a program it cannot start.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by signal 9 gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  close(outFd);
  close(errFd);
  result.out = slurp(outPath);
  result.err = slurp(errPath);
  std::remove(outPath);
  std::remove(errPath);
  return result;
}
