/*
 * Checks ResourceWatch against a DataFolder: every call reports the upper-cased names of resources
 * that changed, appeared or vanished since the previous call, each only once. Files present at
 * construction form the baseline, and files that are not resources are never reported.
 */
#include "assets/resource_watch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/data_folder.h"

using Names = std::vector<std::string>;

// The watch is built after the first write, so straight.vert's first contents are its baseline.
TEST(ResourceWatch, ReportsFilesThatChangeAppearOrGoAwayOnce) {
  DataFolder folder("vorlund-watch");
  folder.write("shaders/straight.vert", "// one");
  ResourceWatch watch;
  EXPECT_EQ(watch.changedResources(), Names{}) << "what is there at the start is no change";

  folder.write("shaders/straight.vert", "// two");
  folder.write("tracks/sync_s3_bend.track", "new");
  EXPECT_EQ(watch.changedResources(), (Names{"STRAIGHT.VERT", "SYNC_S3_BEND.TRACK"}));
  EXPECT_EQ(watch.changedResources(), Names{}) << "a change is reported once";

  std::filesystem::remove(folder.path() / "shaders/straight.vert");
  EXPECT_EQ(watch.changedResources(), Names{"STRAIGHT.VERT"}) << "the embedded copy takes over";

  folder.write("notes.txt", "not a resource");
  EXPECT_EQ(watch.changedResources(), Names{});
}

// No DataFolder exists in this test, and the watch reports nothing.
TEST(ResourceWatch, NothingWithoutAFolder) {
  ResourceWatch watch;
  EXPECT_EQ(watch.changedResources(), Names{});
}
