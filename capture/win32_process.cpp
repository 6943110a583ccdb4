/*
 * Windows helpers for child processes: building a quoted command line and starting the program in
 * a new process group with the given standard handles, making a self-deleting inheritable
 * temporary file, and reading a file back from its start through explicit offsets.
 */
#include "capture/win32_process.h"

#include "core/win32_text.h"

namespace {

// The C runtime's rules: backslashes are literal unless they precede a quote.
std::wstring quoted(const std::wstring& argument) {
  // An argument without spaces, tabs, newlines or quotes stays as it is; an empty one still gets
  // quotes so that it is not lost.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring text = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // For a\"b the one backslash before the quote becomes three, giving "a\\\"b".
    if (c == L'"') text.append(2 * backslashes + 1, L'\\');
    else text.append(backslashes, L'\\');
    backslashes = 0;
    text += c;
  }
  text.append(2 * backslashes, L'\\');
  text += L'"';
  return text;
}

}  // namespace

HANDLE inheritableTemporaryFile() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"vlo", 0, name) == 0) {
    return INVALID_HANDLE_VALUE;
  }
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  // GetTempFileNameW already created the file, so it is removed when it cannot be opened.
  if (file == INVALID_HANDLE_VALUE) DeleteFileW(name);
  return file;
}

std::string readWholeFile(HANDLE file) {
  std::string text;
  char buffer[4096];
  OVERLAPPED at{};
  for (;;) {
    DWORD got = 0;
    // The OVERLAPPED offset reads from the given position whatever the handle's file pointer,
    // which the child moved by writing.
    if (!ReadFile(file, buffer, sizeof buffer, &got, &at) || got == 0) break;
    text.append(buffer, got);
    const ULONGLONG next = (static_cast<ULONGLONG>(at.OffsetHigh) << 32 | at.Offset) + got;
    at.Offset = static_cast<DWORD>(next);
    at.OffsetHigh = static_cast<DWORD>(next >> 32);
  }
  return text;
}

HANDLE startInOwnGroup(const std::string& program, const std::vector<std::string>& arguments, HANDLE input,
                       HANDLE output, HANDLE errors, std::string& error) {
  std::wstring commandLine = quoted(wideText(program));
  for (const std::string& argument : arguments) commandLine += L" " + quoted(wideText(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = errors;
  PROCESS_INFORMATION process{};
  // Inheriting handles (TRUE) is what lets the standard handles reach the child; CREATE_NO_WINDOW
  // keeps a console from appearing.
  if (!CreateProcessW(wideText(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                      CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process)) {
    error = "cannot start " + program + ": " + systemErrorText(GetLastError());
    return nullptr;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}
