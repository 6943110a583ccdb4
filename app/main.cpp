// Entry point: reads the command line and runs the demo.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/demo.h"
#include "assets/resources.h"
#include "assets/track_listing.h"
#include "core/fatal_error.h"
#include "core/program_path.h"
#include "core/utf8_path.h"
#include "core/warning.h"
#include "platform/message_box.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = programArguments(argc, argv);
  const ParsedCommandLine parsed = parseCommandLine(arguments);
  if (!parsed.error.empty()) {
    warn("%s", parsed.error.c_str());
    // Exit code 2 means a bad command line; a missing --data folder below also gives 2.
    return 2;
  }
  const CommandLine& options = parsed.options;
  // Help, version and the track listing each print their text and return 0 before runDemo is ever
  // called.
  if (options.help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("vorlund %s\n", VORLUND_VERSION);
    return 0;
  }
  if (!options.dataFolder.empty()) {
    std::error_code error;
    // This overload reports failures through `error` instead of throwing, so a path that cannot be
    // read counts as no folder.
    if (!std::filesystem::is_directory(pathFromUtf8(options.dataFolder), error)) {
      warn("--data: no such folder: %s", options.dataFolder.c_str());
      return 2;
    }
    // It is set here, before the listing and the run, both of which come after it.
    setResourceFolder(pathFromUtf8(options.dataFolder));
  }
  if (options.printTracks) {
    std::fputs(listEmbeddedTracks(options.cut).c_str(), stdout);
    return 0;
  }
  if (options.interactive) {
    // Only interactive runs show errors in message boxes: an exclamation box for messages and a
    // yes/no box for questions.
    installErrorBoxes({[](const std::string& caption, const std::string& message) {
                         showMessageBox(caption, message, MessageIcon::Exclamation);
                       },
                       showYesNoBox});
  }
  return runDemo(options);
}
