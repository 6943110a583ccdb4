// The render's folder shows the data folder's shaders, drawings and music as they are,
// without copying them where the system lets it.
#pragma once

#include <filesystem>
#include <system_error>

// Makes `link` show what `target` (an absolute path, a file or a folder) holds; sets
// `error` when it cannot. Removing `link` later leaves `target` as it is.
void linkContent(const std::filesystem::path& target, const std::filesystem::path& link, std::error_code& error);
