/*
 * Runs a program to its end on Windows and gathers what it printed: standard input reads from NUL,
 * standard output and errors go to two self-deleting temporary files, read back once the process
 * has ended, and the process is terminated once the timeout passes.
 */
#include "capture/child_process.h"

#include "capture/win32_process.h"

ProgramRun runToEnd(const std::string& program, const std::vector<std::string>& arguments, double timeoutSeconds) {
  ProgramRun run;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                                     nullptr);
  const HANDLE out = inheritableTemporaryFile();
  const HANDLE err = inheritableTemporaryFile();
  if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) {
    run.err = "cannot make a temporary file";
  } else if (const HANDLE process = startInOwnGroup(program, arguments, nothing, out, err, run.err)) {
    // For example, 300 s gives a wait of 300000 ms.
    const DWORD milliseconds = timeoutSeconds > 0 ? static_cast<DWORD>(timeoutSeconds * 1000) : 0;
    if (WaitForSingleObject(process, milliseconds) == WAIT_TIMEOUT) {
      run.timedOut = true;
      TerminateProcess(process, 128 + 9);  // as a kill would end it
      WaitForSingleObject(process, INFINITE);
    }
    DWORD code = 0;
    if (GetExitCodeProcess(process, &code)) run.exitStatus = static_cast<int>(code);
    CloseHandle(process);
    run.out = readWholeFile(out);
    run.err = readWholeFile(err);
  }
  // Each handle that opened is closed here; closing the temporary files removes them.
  for (const HANDLE h : {nothing, out, err}) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  return run;
}
