// Windows helpers of the capture's child processes (ffmpeg, ffprobe). Included by win32_*
// files alone.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A temporary file that the system removes once its last handle is closed, open for
// reading and writing and inheritable, so a child can write its output there.
// INVALID_HANDLE_VALUE when none can be made.
HANDLE inheritableTemporaryFile();

// The whole content of a file, from its start.
std::string readWholeFile(HANDLE file);

// Starts `program` with `arguments` (no shell; each argument quoted as the C runtime
// reads them back) in a process group of its own, so a Ctrl-C meant for us does not reach
// it, with the given standard handles (which must be inheritable). The process handle,
// or nullptr with `error` set.
HANDLE startInOwnGroup(const std::string& program, const std::vector<std::string>& arguments, HANDLE input,
                       HANDLE output, HANDLE errors, std::string& error);
