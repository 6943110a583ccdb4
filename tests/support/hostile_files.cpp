/*
 * Maps each HostileFile to a short label for test messages and to the exact reason text a reader
 * should report. For an oversized file, the reason depends on the file kind, because each kind has
 * its own size limit.
 */
#include "support/hostile_files.h"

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
  // Reached only for a value outside the listed enumerators.
  return "?";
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
        // The limit plus one: 16 MiB is 16777216 bytes, so 16777217; likewise 4 MiB gives 4194305
        // and 64 MiB gives 67108865.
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
