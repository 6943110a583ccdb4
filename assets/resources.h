// Embedded files, found by the path the code would use on disk.
//
// A path becomes a resource name by turning every backslash into an underscore;
// names compare without regard to case ("Data\vorlund.smart" finds DATA_VORLUND.SMART).
// Forward slashes are not translated.
//
// With a resource folder set (--data DIR), a resource is read from the file the manifest
// names under that folder (DIR/shaders/straight.vert for STRAIGHT.VERT), and from its
// embedded copy when the folder has no such file. A folder's file that cannot be read (see
// assets/data_file.h) is said on stderr, and the embedded copy serves in its place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/data_file.h"

// The folder with the layout of data/ that resources are read from; empty (the default)
// for the embedded copies alone.
void setResourceFolder(const std::filesystem::path& folder);
const std::filesystem::path& resourceFolder();
// The file that stands for resource `name` in the folder; empty without a folder or for a
// name that is no resource.
std::filesystem::path resourceFilePath(const std::string& name);
// Where resource `name` lies in data/ ("tracks/sync_TimeSpeed.track"); empty for a name
// that is no resource.
std::string resourceDataPath(const std::string& name);

std::string resourceNameForPath(std::string path);
// The name the table stores for a path: the naming rule, then upper case.
std::string storedResourceName(const std::string& path);

bool loadResourceFile(std::string path, std::vector<std::uint8_t>& out);
bool loadResource(const std::string& name, std::vector<std::uint8_t>& out);
// The same, and where the bytes came from: the folder's file, or "embedded resource NAME".
bool loadResourceFile(std::string path, std::vector<std::uint8_t>& out, std::string& origin);

// The resource folder's own file of a resource, read whole or refused with the reason;
// Missing without a folder, for a name that is no resource, or when the folder lacks it.
// Says nothing: for callers that word the failure themselves (a reload).
DataFile readFolderCopy(const std::string& name);
// The copy built into the program; false for a name that is no resource.
bool loadEmbeddedResource(const std::string& name, std::vector<std::uint8_t>& out);

// True when `bytes` are exactly the embedded copy of the resource at that path: the text
// this build was made with, whether it came from the program or from the folder. Code
// that relies on what a file says asks this of what it loaded.
bool isEmbeddedCopy(std::string path, const std::vector<std::uint8_t>& bytes);
