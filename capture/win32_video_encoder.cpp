// The encoder on Windows: ffmpeg.exe started with CreateProcessW, its standard input the
// read end of a pipe whose write end takes the frames, its messages in a temporary file.
#include "capture/video_encoder.h"

#include "capture/win32_process.h"

struct VideoEncoder::Process {
  HANDLE process = nullptr;
  HANDLE input = nullptr;                   // our end of the frame pipe
  HANDLE messages = INVALID_HANDLE_VALUE;  // the encoder's stderr
  int exitStatus = -1;

  void collect() {
    DWORD code = 0;
    exitStatus = GetExitCodeProcess(process, &code) ? static_cast<int>(code) : -1;
    CloseHandle(process);
    process = nullptr;
  }
};

VideoEncoder::VideoEncoder() : process_(std::make_unique<Process>()) {}

VideoEncoder::~VideoEncoder() {
  if (process_->process != nullptr) finish();
  if (process_->messages != INVALID_HANDLE_VALUE) CloseHandle(process_->messages);
}

bool VideoEncoder::start(const std::string& program, const std::vector<std::string>& arguments,
                         const SoundtrackFile&, std::string& error) {
  Process& p = *process_;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  // A large pipe lets a whole small frame through in one go.
  if (!CreatePipe(&readEnd, &p.input, &inherit, 1 << 20)) {
    error = "cannot make a pipe";
    return false;
  }
  SetHandleInformation(p.input, HANDLE_FLAG_INHERIT, 0);  // the child gets the read end only
  p.messages = inheritableTemporaryFile();
  const HANDLE nothing = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                     0, nullptr);
  if (p.messages == INVALID_HANDLE_VALUE) {
    error = "cannot make a temporary file";
  } else {
    p.process = startInOwnGroup(program, arguments, readEnd, nothing, p.messages, error);
  }
  CloseHandle(readEnd);
  if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
  if (p.process == nullptr) {
    CloseHandle(p.input);
    p.input = nullptr;
    return false;
  }
  return true;
}

bool VideoEncoder::writeFrame(const std::uint8_t* data, std::size_t size) {
  if (process_->input == nullptr) return false;
  while (size > 0) {
    DWORD written = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30));
    if (!WriteFile(process_->input, data, want, &written, nullptr)) return false;  // the encoder has gone
    data += written;
    size -= written;
  }
  return true;
}

bool VideoEncoder::running() {
  Process& p = *process_;
  if (p.process == nullptr) return false;
  if (WaitForSingleObject(p.process, 0) == WAIT_OBJECT_0) p.collect();
  return p.process != nullptr;
}

int VideoEncoder::finish() {
  Process& p = *process_;
  if (p.input != nullptr) {
    CloseHandle(p.input);
    p.input = nullptr;
  }
  if (p.process != nullptr) {
    WaitForSingleObject(p.process, INFINITE);
    p.collect();
  }
  return p.exitStatus;
}

std::vector<std::string> VideoEncoder::lastMessageLines(std::size_t count) const {
  if (process_->messages == INVALID_HANDLE_VALUE) return {};
  std::string text = readWholeFile(process_->messages);
  // The tail is enough for the last lines.
  if (text.size() > 16384) text.erase(0, text.size() - 16384);
  return lastLines(text, count);
}
