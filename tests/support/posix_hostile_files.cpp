// The hostile files POSIX can make: all of them.
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

#include "support/hostile_files.h"

const std::vector<HostileFile>& allHostileFiles() {
  // Built once; holds every enumerator in declaration order.
  static const std::vector<HostileFile> files = {HostileFile::ReadError,     HostileFile::Fifo,
                                                 HostileFile::Directory,     HostileFile::EndlessDevice,
                                                 HostileFile::Oversize,      HostileFile::Empty,
                                                 HostileFile::Missing};
  return files;
}

void placeHostileFile(const std::filesystem::path& path, HostileFile file, DataFileKind kind) {
  namespace fs = std::filesystem;
  // Whatever was at the path (file, link or folder) goes first, because the symlink and FIFO calls
  // below fail on an existing path.
  fs::remove_all(path);
  fs::create_directories(path.parent_path());
  switch (file) {
    case HostileFile::ReadError: fs::create_symlink("/proc/self/mem", path); break;
    case HostileFile::Fifo:
      // Only mkfifo needs its result checked here; the filesystem calls throw on failure
      // themselves.
      if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("cannot make a FIFO at " + path.string());
      break;
    case HostileFile::Directory: fs::create_directory(path); break;
    case HostileFile::EndlessDevice: fs::create_symlink("/dev/zero", path); break;
    case HostileFile::Oversize:
      // Creates an empty file, then resize_file extends it to the limit plus one without writing
      // data.
      std::ofstream(path, std::ios::binary).flush();
      fs::resize_file(path, dataFileSizeLimit(kind) + 1);
      break;
    case HostileFile::Empty: std::ofstream(path, std::ios::binary).flush(); break;
    // The removal at the top has already left nothing at the path.
    case HostileFile::Missing: break;
  }
}
