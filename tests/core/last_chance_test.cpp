// Work that must outlive an abrupt end: a fatal error runs every living LastChance, newest
// first and each once, before the process ends with its code; one that has ended does not
// run, and a fault inside one goes on with the others.
#include "core/last_chance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "core/fatal_error.h"

namespace {

// Runs `body` in a child and returns its exit code and what it wrote to the pipe.
std::pair<int, std::string> inChild(void (*body)(int fd)) {
  int fds[2];
  if (pipe(fds) != 0) return {-1, ""};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    body(fds[1]);
    _exit(99);  // the body ends the process itself
  }
  close(fds[1]);
  std::string written;
  char c = 0;
  while (read(fds[0], &c, 1) == 1) written += c;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, written};
}

int writeFd = -1;
void note(char c) { [[maybe_unused]] const ssize_t n = write(writeFd, &c, 1); }

}  // namespace

TEST(LastChance, AFatalErrorRunsTheLivingOnesNewestFirstThenExits) {
  const auto [code, written] = inChild([](int fd) {
    writeFd = fd;
    LastChance first([] { note('a'); });
    { LastChance ended([] { note('x'); }); }
    LastChance second([] { note('b'); });
    // One that ends the process again from inside: the others still run, none twice.
    LastChance third([] {
      note('c');
      fatalErrorLine(7, "a second fault inside a last chance");
    });
    fatalErrorLine(3, "a fault during the run");
  });
  EXPECT_EQ(written, "cba");
  EXPECT_EQ(code, 7) << "the code of the end that came last";
}
