// The one road for errors the viewer must hear about. The text always goes to stderr as
// one line; a message box is shown as well only when the program has installed its boxes,
// which it does when it runs interactively (started with no arguments), so scripted runs
// never wait for a click.
#pragma once

#include <string>

// The platform's message boxes, installed by the program at start-up.
struct ErrorBoxes {
  void (*show)(const std::string& caption, const std::string& message) = nullptr;
  bool (*askYesNo)(const std::string& caption, const std::string& message) = nullptr;
};
void installErrorBoxes(const ErrorBoxes& boxes);

// Prints "caption: message" on one line, shows the box when interactive, exits with code.
[[noreturn]] void fatalError(int exitCode, const std::string& caption, const std::string& message);

// The same line and exit, but never a box: for failures that leave nothing to show one
// on (no display).
[[noreturn]] void fatalErrorOnConsole(int exitCode, const std::string& caption, const std::string& message);

// The program's own line, "vorlund: message" as warn() writes it, then the exit; never a box:
// for faults that the demo ends without a message of its own (the console still hears why).
[[noreturn]] void fatalErrorLine(int exitCode, const std::string& message);

// Only the exit, for a failure whose line the failing layer has printed already (the audio
// layer names what failed, and its error code becomes the exit code).
[[noreturn]] void fatalErrorReported(int exitCode);

// The same report without ending the process (problems during shutdown).
void reportError(const std::string& caption, const std::string& message);

// Asks a yes/no question; without a viewer to ask, prints it and takes `scriptedAnswer`.
bool askYesNo(const std::string& caption, const std::string& message, bool scriptedAnswer);

// Joins the lines of a message box text into one stderr line.
std::string oneLine(const std::string& text);
