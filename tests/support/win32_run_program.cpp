// Children of the tests on Windows: CreateProcessW, output to temporary files, the
// environment changed in a copy of the test's own.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "core/win32_text.h"
#include "support/run_program.h"

// The path is taken as UTF-8 text; a file that cannot be opened gives "".
std::string fileBytes(const std::string& path) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

// With 0 as the unique number, GetTempFileNameW makes an empty file of a new name in the temporary
// folder; its name comes back as UTF-8.
std::string temporaryFile(const wchar_t* prefix) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, folder);
  GetTempFileNameW(folder, prefix, 0, name);
  return utf8Text(name);
}

// The handle is inheritable, so the child gets it as a standard handle, and it is shared for
// reading, writing and deletion, so errorsSoFar can read the file while the child writes it.
HANDLE inheritable(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(wideText(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Quotes an argument so that the C runtime's parser gives it back unchanged. Backslashes are
// doubled only before a quote or before the closing quote: `a\"b` becomes `"a\\\"b"` and `my dir\`
// becomes `"my dir\\"`. An empty argument becomes `""` so that it is not lost.
std::wstring quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring text = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    text += c;
  }
  text.append(2 * backslashes, L'\\');
  return text + L"\"";
}

// The test's environment with the changes ("NAME=value", "NAME=" removes), as a block.
std::wstring environmentBlock(const std::vector<std::string>& changes) {
  std::map<std::wstring, std::wstring> entries;  // sorted, as Windows wants them
  wchar_t* own = GetEnvironmentStringsW();
  for (const wchar_t* e = own; *e != 0; e += wcslen(e) + 1) {
    const std::wstring entry = e;
    // An entry with no '=' after its first character is dropped.
    const std::size_t eq = entry.find(L'=', 1);  // "=C:=C:\..." entries start with '='
    if (eq != std::wstring::npos) entries[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  FreeEnvironmentStringsW(own);
  for (const std::string& change : changes) {
    const std::wstring entry = wideText(change);
    const std::size_t eq = entry.find(L'=');
    // A change without any '=' is ignored.
    if (eq == std::wstring::npos) continue;
    // A change such as "NAME=" erases NAME.
    if (eq == entry.size() - 1) {
      entries.erase(entry.substr(0, eq));
    } else {
      entries[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
  }
  std::wstring block;
  for (const auto& [name, value] : entries) block += name + L"=" + value + L'\0';
  // Each entry ends with a NUL and one more NUL ends the block: {A=1} gives "A=1\0\0".
  return block + L'\0';
}

// The C runtime writes text streams with "\r\n"; the tests compare lines as POSIX writes them.
std::string withPlainLineEnds(std::string text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the '\r' of a "\r\n" pair is dropped; a lone '\r' stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    plain += text[i];
  }
  return plain;
}

// pid_ holds the process handle as an integer; this turns it back into a handle.
HANDLE processOf(long long id) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(id)); }

}  // namespace

RunningProgram::RunningProgram(const std::string& executable, const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment)
    : outPath_(temporaryFile(L"vto")), errPath_(temporaryFile(L"vte")) {
  // The executable is the first word of the command line, since no application name is passed.
  std::wstring commandLine = quoted(wideText(executable));
  for (const std::string& a : arguments) commandLine += L" " + quoted(wideText(a));
  std::wstring block = environmentBlock(environment);
  const HANDLE out = inheritable(outPath_, GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE err = inheritable(errPath_, GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE in = inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  // A name without a folder is looked up on PATH, as a shell would.
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                     CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_PROCESS_GROUP, block.data(), nullptr, &startup,
                     &process)) {
    CloseHandle(process.hThread);
    pid_ = static_cast<long long>(reinterpret_cast<std::intptr_t>(process.hProcess));
  } else {
    // pid_ stays -1, so running() is false, waitForExit returns true, and the result has no
    // output.
    result_.exitCode = 127;  // as a shell says of a program it cannot start
  }
  // The child holds its own copies of these handles, so the test's copies are closed either way.
  for (const HANDLE h : {out, err, in}) CloseHandle(h);
}

RunningProgram::~RunningProgram() {
  // A child still running is killed at once and collected; then both files are deleted, even when
  // nothing was started.
  if (pid_ > 0) waitForExit(0);
  DeleteFileW(wideText(outPath_).c_str());
  DeleteFileW(wideText(errPath_).c_str());
}

// The output is read while the files still exist. Setting pid_ to -1 makes every later call see
// the child as ended.
void RunningProgram::collect(int status) {
  result_.exitCode = status;
  result_.out = withPlainLineEnds(fileBytes(outPath_));
  result_.err = withPlainLineEnds(fileBytes(errPath_));
  CloseHandle(processOf(pid_));
  pid_ = -1;
}

// GetProcessId turns the handle into the id; once the child is collected the answer is 0.
long long RunningProgram::processId() const { return pid_ > 0 ? GetProcessId(processOf(pid_)) : 0; }

bool RunningProgram::running() {
  if (pid_ <= 0) return false;
  // A zero wait only polls; an ended child is collected here, which makes the return false.
  if (WaitForSingleObject(processOf(pid_), 0) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(processOf(pid_), &code);
    collect(static_cast<int>(code));
  }
  return pid_ > 0;
}

// Does nothing on Windows.
void RunningProgram::sendSignal(int) {}

bool RunningProgram::waitForExit(double timeoutSeconds) {
  if (pid_ <= 0) return true;
  // Seconds become milliseconds and are cut down to a whole number: 1.5 gives 1500, and 0.0004
  // gives 0, a mere poll.
  const DWORD wait = timeoutSeconds < 0 ? INFINITE : static_cast<DWORD>(timeoutSeconds * 1000);
  const bool ended = WaitForSingleObject(processOf(pid_), wait) == WAIT_OBJECT_0;
  if (!ended) {
    // The exit code 137 matches what the POSIX side gives for SIGKILL. The second wait makes sure
    // the process has ended before its exit code is read.
    TerminateProcess(processOf(pid_), 128 + 9);  // as SIGKILL would end it
    WaitForSingleObject(processOf(pid_), INFINITE);
  }
  DWORD code = 0;
  GetExitCodeProcess(processOf(pid_), &code);
  collect(static_cast<int>(code));
  return ended;
}

ProgramResult runVorlund(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  // Waits with no limit, so the child is never killed.
  RunningProgram program(VORLUND_BINARY, arguments, environment);
  program.waitForExit();
  return program.result();
}

int runTool(const std::vector<std::string>& command, const std::vector<std::string>& environment,
            double timeoutSeconds, std::string* out) {
  // An empty command runs nothing.
  if (command.empty()) return -1;
  // The first word is the program, looked up on PATH; the rest are its arguments.
  RunningProgram tool(command.front(), {command.begin() + 1, command.end()}, environment);
  tool.waitForExit(timeoutSeconds);
  // Only stdout is handed back.
  if (out != nullptr) *out = tool.result().out;
  return tool.result().exitCode;
}
