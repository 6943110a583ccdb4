// The one reader of data files: a whole regular file, or a refusal with its reason, at
// once, whatever stands at the path.
#include "assets/data_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "support/hang_guard.h"
#include "support/hostile_files.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Writes in binary mode so the bytes land unchanged, replacing any file already at the path.
void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// Every kind is crossed with every hostile file because the expected reason comes from
// hostileFileReason for that pair. A missing path gives Missing, an empty file gives Present, and
// every other case gives Refused with that reason; no case yields any bytes.
TEST(DataFile, RefusesWhatIsNoRegularFileOrTooLargeAtOnceWithTheReason) {
  ScratchFolder scratch;
  for (const DataFileKind kind : {DataFileKind::Track, DataFileKind::Shader, DataFileKind::Drawing}) {
    for (const HostileFile hostile : allHostileFiles()) {
      SCOPED_TRACE(hostileFileName(hostile) + " as " + dataFileKindName(kind));
      const fs::path path = scratch.file("file");
      placeHostileFile(path, hostile, kind);
      // Optional because the result is assigned inside the guarded block below and checked after
      // the block has closed.
      std::optional<DataFile> file;
      {
        // The guard lives only for the read, so the checks below run outside its scope.
        HangGuard guard(20, hostileFileName(hostile));
        file = readDataFile(path, kind);
      }
      EXPECT_TRUE(file->bytes.empty());
      switch (hostile) {
        case HostileFile::Missing: EXPECT_EQ(file->state, DataFileState::Missing); break;
        case HostileFile::Empty: EXPECT_EQ(file->state, DataFileState::Present); break;
        default:
          EXPECT_EQ(file->state, DataFileState::Refused);
          EXPECT_EQ(file->reason, hostileFileReason(hostile, kind));
      }
    }
  }
}

TEST(DataFile, ReadsAWholeFileUpToItsLimitAndFilesThatUnderstateTheirSize) {
  ScratchFolder scratch;
  // 300 * 1024 + 7 = 307207 bytes; the extra 7 leave a partial last chunk after the whole ones.
  std::vector<std::uint8_t> bytes(300 * 1024 + 7);  // several of the reader's chunks
  // i * 131 + 7 truncated to a byte gives 7, 138, 13, ... so a chunk that is dropped, repeated or
  // misplaced changes the contents.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
  writeBytes(scratch.file("big.smart"), bytes);
  const DataFile big = readDataFile(scratch.file("big.smart"), DataFileKind::Drawing);
  EXPECT_EQ(big.state, DataFileState::Present);
  EXPECT_EQ(big.bytes, bytes);

  const fs::path full = scratch.file("full.frag");
  // Creates the file empty; resize_file then fills it with zeros to exactly the shader limit,
  // which shows that the limit itself is still accepted.
  std::ofstream(full, std::ios::binary).flush();
  fs::resize_file(full, dataFileSizeLimit(DataFileKind::Shader));
  const DataFile atLimit = readDataFile(full, DataFileKind::Shader);
  EXPECT_EQ(atLimit.state, DataFileState::Present) << atLimit.reason;
  EXPECT_EQ(atLimit.bytes.size(), dataFileSizeLimit(DataFileKind::Shader));

  // procfs says 0 bytes for files that hold more: the reader goes by what it reads.
  const DataFile status = readDataFile("/proc/self/status", DataFileKind::Other);
  // Kind Other here; the file's real contents, and not its reported size, decide the result.
  EXPECT_EQ(status.state, DataFileState::Present);
  EXPECT_NE(std::string(status.bytes.begin(), status.bytes.end()).find("Name:"), std::string::npos);
}

// checkDataFile reports only the state or the reason and never fills the bytes.
TEST(DataFile, ACheckLooksWithoutOpening) {
  ScratchFolder scratch;
  writeBytes(scratch.file("Musik.ogg"), {1, 2, 3});
  const DataFile regular = checkDataFile(scratch.file("Musik.ogg"));
  EXPECT_EQ(regular.state, DataFileState::Present);
  EXPECT_TRUE(regular.bytes.empty());

  placeHostileFile(scratch.file("fifo"), HostileFile::Fifo, DataFileKind::Other);
  const DataFile fifo = checkDataFile(scratch.file("fifo"));
  EXPECT_EQ(fifo.state, DataFileState::Refused);
  EXPECT_EQ(fifo.reason, "a FIFO, not a regular file");

  // A link whose target does not exist counts as Missing for both the check and the read, not as
  // Refused.
  fs::create_symlink(scratch.file("nothing"), scratch.file("dangling"));
  EXPECT_EQ(checkDataFile(scratch.file("dangling")).state, DataFileState::Missing);
  EXPECT_EQ(readDataFile(scratch.file("dangling"), DataFileKind::Track).state, DataFileState::Missing);
  // A path that goes through a regular file as if it were a folder is also Missing.
  EXPECT_EQ(checkDataFile(scratch.file("Musik.ogg/inside")).state, DataFileState::Missing) << "a file for a folder";
}

// The editor's .autosave and .saving endings are stripped before the kind is judged, and case is
// ignored; a bare ".autosave" has nothing left to judge and is Other.
TEST(DataFile, TheKindComesFromTheNameAndTheEditorsEndings) {
  const std::vector<std::pair<std::string, DataFileKind>> cases = {
      {"tracks/sync_TimeSpeed.track", DataFileKind::Track},
      {"sync_TimeSpeed.track.autosave", DataFileKind::Track},
      {"sync_TimeSpeed.track.saving", DataFileKind::Track},
      {"SYNC_TIMESPEED.TRACK", DataFileKind::Track},
      {"straight.vert", DataFileKind::Shader},
      {"circlesmart.frag", DataFileKind::Shader},
      {"particleSize.glsl", DataFileKind::Shader},
      {"drawings/overlay/rob.smart", DataFileKind::Drawing},
      {"dialog/startscreen.bmp", DataFileKind::Picture},
      {"notes.txt", DataFileKind::Other},
      {".autosave", DataFileKind::Other},
      {"Musik.ogg", DataFileKind::Other},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(dataFileKindOf(name), kind) << name;
}
