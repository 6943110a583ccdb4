// The program itself run as a child, for a render that must not touch the editor's own
// demo: its output (stdout and stderr together) read line by line without waiting, an
// interrupt that lets it finish what it wrote, and a temporary folder for what it reads.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class RenderProcess {
 public:
  RenderProcess() = default;
  // A child still running is interrupted and, after a few seconds, killed; then reaped.
  ~RenderProcess();
  RenderProcess(const RenderProcess&) = delete;
  RenderProcess& operator=(const RenderProcess&) = delete;

  // Starts `program` with `arguments` in a process group of its own (a Ctrl-C meant for
  // the editor is the editor's to pass on), standard input from nothing (/dev/null, NUL). False with
  // the reason when it cannot start.
  bool start(const std::string& program, const std::vector<std::string>& arguments, std::string& error);
  // The lines written since the last call; a carriage return ends a line too, as a
  // progress line redrawn in place does.
  std::vector<std::string> takeLines();
  // False once the child has ended (and been reaped).
  bool running();
  // Its exit status; 128 + the signal that ended it. -1 before it ended.
  int exitStatus() const { return status_; }
  // SIGINT (Windows: Ctrl-Break to its process group): a capture then finishes the file
  // with what it has.
  void interrupt();

 private:
  void readAvailable();

  // POSIX: the child's id and the pipe's descriptor. Windows: their handles.
  long long pid_ = -1;
  long long output_ = -1;
  int status_ = -1;
  std::string pending_;
  std::vector<std::string> lines_;
};

// The running program's own file.
std::filesystem::path thisProgram();
// A new empty folder under the temporary directory, named from `prefix`; empty with the
// reason in `error` when none can be made.
std::filesystem::path makeTemporaryFolder(const std::string& prefix, std::string& error);
