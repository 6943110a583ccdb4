/*
 * Makes `link` a symbolic link to `target`, reporting failure in `error`.
 */
#include "editor/content_link.h"

void linkContent(const std::filesystem::path& target, const std::filesystem::path& link, std::error_code& error) {
  std::filesystem::create_symlink(target, link, error);
}
