#include "support/hostile_files.h"

#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

const std::vector<HostileFile>& allHostileFiles() {
  static const std::vector<HostileFile> files = {HostileFile::ReadError,     HostileFile::Fifo,
                                                 HostileFile::Directory,     HostileFile::EndlessDevice,
                                                 HostileFile::Oversize,      HostileFile::Empty,
                                                 HostileFile::Missing};
  return files;
}

std::string hostileFileName(HostileFile file) {
  switch (file) {
    case HostileFile::ReadError: return "link to /proc/self/mem";
    case HostileFile::Fifo: return "FIFO";
    case HostileFile::Directory: return "directory";
    case HostileFile::EndlessDevice: return "link to /dev/zero";
    case HostileFile::Oversize: return "oversized file";
    case HostileFile::Empty: return "empty file";
    case HostileFile::Missing: return "missing file";
  }
  return "?";
}

void placeHostileFile(const std::filesystem::path& path, HostileFile file, DataFileKind kind) {
  namespace fs = std::filesystem;
  fs::remove_all(path);
  fs::create_directories(path.parent_path());
  switch (file) {
    case HostileFile::ReadError: fs::create_symlink("/proc/self/mem", path); break;
    case HostileFile::Fifo:
      if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("cannot make a FIFO at " + path.string());
      break;
    case HostileFile::Directory: fs::create_directory(path); break;
    case HostileFile::EndlessDevice: fs::create_symlink("/dev/zero", path); break;
    case HostileFile::Oversize:
      std::ofstream(path, std::ios::binary).flush();
      fs::resize_file(path, dataFileSizeLimit(kind) + 1);
      break;
    case HostileFile::Empty: std::ofstream(path, std::ios::binary).flush(); break;
    case HostileFile::Missing: break;
  }
}

std::string hostileFileReason(HostileFile file, DataFileKind kind) {
  switch (file) {
    case HostileFile::ReadError: return "Input/output error";
    case HostileFile::Fifo: return "a FIFO, not a regular file";
    case HostileFile::Directory: return "a directory, not a regular file";
    case HostileFile::EndlessDevice: return "a character device, not a regular file";
    case HostileFile::Oversize:
      // Spelt out rather than computed, so that the tests hold the wording and the limits.
      switch (kind) {
        case DataFileKind::Track: return "16777217 bytes, more than the 16 MiB a track file may have";
        case DataFileKind::Shader: return "4194305 bytes, more than the 4 MiB a shader may have";
        case DataFileKind::Drawing: return "67108865 bytes, more than the 64 MiB a drawing may have";
        case DataFileKind::Picture: return "67108865 bytes, more than the 64 MiB a picture may have";
        case DataFileKind::Other: return "67108865 bytes, more than the 64 MiB a data file may have";
      }
      return "";
    case HostileFile::Empty:
    case HostileFile::Missing: return "";
  }
  return "";
}
