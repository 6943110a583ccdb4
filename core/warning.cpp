/*
 * warn and inform print the same way: printLine formats the text into one string after the
 * "vorlund: " prefix and writes it with a single fwrite.
 */
#include "core/warning.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

constexpr char prefix[] = "vorlund: ";

// Formatted first and written in one piece: the audio layer writes from its own thread.
void printLine(const char* format, std::va_list arguments) {
  std::va_list measuring;
  va_copy(measuring, arguments);
  // The length is measured on a copy, since vsnprintf uses up the va_list it is given and the
  // second call needs the original.
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  if (length < 0) return;
  std::string line(prefix);
  const std::size_t start = line.size();
  line.resize(start + static_cast<std::size_t>(length) + 1);  // room for vsnprintf's terminator
  std::vsnprintf(line.data() + start, static_cast<std::size_t>(length) + 1, format, arguments);
  // The byte the terminator took is overwritten with the newline, so the line ends in "\n" and no
  // NUL reaches stderr.
  line.back() = '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void warn(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  printLine(format, arguments);
  va_end(arguments);
}

void inform(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  printLine(format, arguments);
  va_end(arguments);
}
