/*
 * Sends each report to stderr as one line and, when boxes are installed, to the platform's message
 * boxes as well. The fatal variants then end through endProcessAtOnce, so the last chances run but
 * nothing else is torn down.
 */
#include "core/fatal_error.h"

#include <cstdio>

#include "core/last_chance.h"
#include "core/warning.h"

namespace {

ErrorBoxes installedBoxes;

void printLine(const std::string& caption, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), oneLine(message).c_str());
  std::fflush(stderr);
}

// No teardown, but what must not be lost (the editor's unsaved changes) is kept first.
[[noreturn]] void exitAtOnce(int exitCode) { endProcessAtOnce(exitCode); }

}  // namespace

void installErrorBoxes(const ErrorBoxes& boxes) { installedBoxes = boxes; }

std::string oneLine(const std::string& text) {
  std::string line;
  bool pendingSpace = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      // A run of line breaks becomes one space, and only between text: leading and trailing breaks
      // vanish, so "a\r\n\nb\n" gives "a b".
      pendingSpace = !line.empty();
      continue;
    }
    if (pendingSpace) {
      line += ' ';
      pendingSpace = false;
    }
    line += c;
  }
  return line;
}

void reportError(const std::string& caption, const std::string& message) {
  printLine(caption, message);
  // The line is printed before the box is shown, so the console has it even while the box waits
  // for a click.
  if (installedBoxes.show) installedBoxes.show(caption, message);
}

void fatalError(int exitCode, const std::string& caption, const std::string& message) {
  reportError(caption, message);
  exitAtOnce(exitCode);
}

void fatalErrorOnConsole(int exitCode, const std::string& caption, const std::string& message) {
  printLine(caption, message);
  exitAtOnce(exitCode);
}

void fatalErrorLine(int exitCode, const std::string& message) {
  warn("%s", oneLine(message).c_str());
  exitAtOnce(exitCode);
}

void fatalErrorReported(int exitCode) { exitAtOnce(exitCode); }

bool askYesNo(const std::string& caption, const std::string& message, bool scriptedAnswer) {
  printLine(caption, message);
  // With no askYesNo box installed, the chosen answer is printed and returned, so nothing waits
  // for a viewer.
  if (!installedBoxes.askYesNo) {
    printLine(caption, scriptedAnswer ? "answering Yes" : "answering No");
    return scriptedAnswer;
  }
  return installedBoxes.askYesNo(caption, message);
}
