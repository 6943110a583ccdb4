// The hostile files Windows can make: no links to /proc or /dev, no FIFOs in a folder.
#include <fstream>
#include <stdexcept>

#include "support/hostile_files.h"

// The four kinds listed here are the only ones offered; the vector is built once, on first call.
const std::vector<HostileFile>& allHostileFiles() {
  static const std::vector<HostileFile> files = {HostileFile::Directory, HostileFile::Oversize, HostileFile::Empty,
                                                 HostileFile::Missing};
  return files;
}

void placeHostileFile(const std::filesystem::path& path, HostileFile file, DataFileKind kind) {
  namespace fs = std::filesystem;
  // Whatever lies at the path, a file or a whole tree, is removed first, so each kind starts from
  // nothing and Missing leaves nothing there.
  fs::remove_all(path);
  fs::create_directories(path.parent_path());
  switch (file) {
    case HostileFile::Directory: fs::create_directory(path); break;
    case HostileFile::Oversize:
      std::ofstream(path, std::ios::binary).flush();
      // The empty file is grown to one byte over the kind's limit: a limit of N gives N+1 bytes.
      fs::resize_file(path, dataFileSizeLimit(kind) + 1);
      break;
    case HostileFile::Empty: std::ofstream(path, std::ios::binary).flush(); break;
    case HostileFile::Missing: break;
    // Any other kind throws, naming it through hostileFileName.
    default: throw std::runtime_error("Windows has no " + hostileFileName(file));
  }
}
