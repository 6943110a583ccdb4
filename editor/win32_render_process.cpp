// The render child on Windows: CreateProcessW with one pipe for its output (stdout and
// stderr together), read only as far as PeekNamedPipe says there is, so nothing waits.
#include <windows.h>

#include <chrono>
#include <thread>

#include "core/win32_text.h"
#include "editor/render_process.h"

namespace {

constexpr double interruptGrace = 5.0;  // seconds a child has to finish after an interrupt

// pid_ and output_ keep handles as integers, where zero or below means none; these two functions
// convert between the forms.
HANDLE handleOf(long long value) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(value)); }
long long valueOf(HANDLE handle) { return static_cast<long long>(reinterpret_cast<std::intptr_t>(handle)); }

// The C runtime's rules: backslashes are literal unless they precede a quote.
std::wstring quoted(const std::wstring& argument) {
  // An argument with no space, tab, newline or quote goes unquoted. An empty argument is still
  // quoted, so it is seen as an argument.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring text = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and one more escapes the quote: a\"b becomes
    // "a\\\"b".
    text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    text += c;
  }
  text.append(2 * backslashes, L'\\');
  return text + L"\"";
}

}  // namespace

// The child gets the grace time to stop, checked every 20 ms through running(), which clears pid_
// once the child has exited. The child is terminated only if it outlives that time.
RenderProcess::~RenderProcess() {
  if (pid_ > 0) {
    interrupt();
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(interruptGrace);
    while (running() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (pid_ > 0) {
      TerminateProcess(handleOf(pid_), 128 + 9);
      // The wait after TerminateProcess lets the process end before its handle is closed.
      WaitForSingleObject(handleOf(pid_), INFINITE);
      CloseHandle(handleOf(pid_));
      pid_ = -1;
    }
  }
  if (output_ > 0) CloseHandle(handleOf(output_));
}

bool RenderProcess::start(const std::string& program, const std::vector<std::string>& arguments, std::string& error) {
  // Inheritable, so the child can receive the write end and the NUL handle.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
    error = "cannot make a pipe for the render: " + systemErrorText(GetLastError());
    return false;
  }
  // Only the write end goes to the child; the read end stays with this process alone.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  // Standard input is NUL, so a child that reads input gets end of file at once.
  const HANDLE nothing =
      CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  std::wstring commandLine = quoted(wideText(program));
  for (const std::string& argument : arguments) commandLine += L" " + quoted(wideText(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION process{};
  // A new process group is what lets interrupt() send Ctrl-Break to the child's group.
  const bool started = CreateProcessW(wideText(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &process);
  const DWORD startError = GetLastError();
  // This process's copy of the write end is closed at once. Otherwise the pipe would never break
  // after the child exits, and readAvailable() would never see the end.
  CloseHandle(writeEnd);
  if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
  if (!started) {
    CloseHandle(readEnd);
    error = "cannot run " + program + ": " + systemErrorText(startError);
    return false;
  }
  CloseHandle(process.hThread);
  // The previous run's read end is dropped only after the new start has succeeded.
  if (output_ > 0) CloseHandle(handleOf(output_));
  output_ = valueOf(readEnd);
  pid_ = valueOf(process.hProcess);
  // status_ stays -1 until running() sees the exit.
  status_ = -1;
  pending_.clear();
  lines_.clear();
  return true;
}

void RenderProcess::readAvailable() {
  if (output_ <= 0) return;
  char buffer[4096];
  for (;;) {
    DWORD available = 0;
    // PeekNamedPipe says how much is waiting, and reading no more than that keeps ReadFile from
    // blocking.
    if (!PeekNamedPipe(handleOf(output_), nullptr, 0, nullptr, &available, nullptr)) {
      // The child and everything it started have closed their ends.
      CloseHandle(handleOf(output_));
      output_ = -1;
      break;
    }
    if (available == 0) break;
    DWORD got = 0;
    if (!ReadFile(handleOf(output_), buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr) || got == 0) {
      break;
    }
    for (DWORD i = 0; i < got; ++i) {
      const char c = buffer[i];
      // Both \r and \n end a line, and empty lines are dropped. So \r\n gives one line, and output
      // that redraws itself with \r gives one line per redraw.
      if (c == '\n' || c == '\r') {
        if (!pending_.empty()) lines_.push_back(std::move(pending_));
        pending_.clear();
      } else if (c != '\033') {
        pending_ += c;
      }
    }
  }
  // Once the pipe has broken, an unfinished last line is kept as well.
  if (output_ <= 0 && !pending_.empty()) {
    lines_.push_back(std::move(pending_));
    pending_.clear();
  }
}

std::vector<std::string> RenderProcess::takeLines() {
  readAvailable();
  std::vector<std::string> lines;
  // swap hands over the gathered lines and leaves lines_ empty for the next call.
  lines.swap(lines_);
  return lines;
}

bool RenderProcess::running() {
  if (pid_ <= 0) return false;
  // A zero timeout only tests whether the process has ended.
  if (WaitForSingleObject(handleOf(pid_), 0) == WAIT_TIMEOUT) return true;
  DWORD code = 0;
  // status_ is -1 when the exit code cannot be read.
  status_ = GetExitCodeProcess(handleOf(pid_), &code) ? static_cast<int>(code) : -1;
  CloseHandle(handleOf(pid_));
  pid_ = -1;
  readAvailable();  // what it wrote last
  return false;
}

void RenderProcess::interrupt() {
  // Ctrl-C does not reach another process group; Ctrl-Break does, and stops a run as it does.
  if (pid_ > 0) GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, GetProcessId(handleOf(pid_)));
}

std::filesystem::path thisProgram() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    // A truncated path returns a length equal to the buffer size, so the buffer doubles until the
    // length fits below it.
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name);
    }
    name.resize(name.size() * 2);
  }
}

std::filesystem::path makeTemporaryFolder(const std::string& prefix, std::string& error) {
  std::error_code pathError;
  const std::filesystem::path base = std::filesystem::temp_directory_path(pathError);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        base / (wideText(prefix) + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64() + attempt));
    if (CreateDirectoryW(candidate.c_str(), nullptr)) return candidate;
    // Any error other than an existing name ends the attempts.
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  error = "cannot make a temporary folder: " + systemErrorText(GetLastError());
  return {};
}
