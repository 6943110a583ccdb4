// A symbolic link needs a privilege that a viewer's account has not by default, so a
// folder is made afresh and each file in it is a hard link (no copy, on the same volume)
// or a copy where the volume has no hard links or the target sits on another one.
#include "editor/content_link.h"

namespace fs = std::filesystem;

namespace {

void linkFile(const fs::path& target, const fs::path& link, std::error_code& error) {
  fs::create_hard_link(target, link, error);
  if (error) fs::copy_file(target, link, error);
}

void linkTree(const fs::path& target, const fs::path& link, std::error_code& error) {
  if (!fs::is_directory(target, error)) {
    if (!error) linkFile(target, link, error);
    return;
  }
  fs::create_directory(link, error);
  if (error) return;
  for (fs::directory_iterator entry(target, error), end; !error && entry != end; entry.increment(error)) {
    linkTree(entry->path(), link / entry->path().filename(), error);
  }
}

}  // namespace

void linkContent(const fs::path& target, const fs::path& link, std::error_code& error) {
  std::error_code unknown;  // a name that is not there is no error here
  if (fs::exists(fs::symlink_status(link, unknown))) {
    error = std::make_error_code(std::errc::file_exists);
    return;
  }
  error.clear();
  linkTree(target, link, error);
}
