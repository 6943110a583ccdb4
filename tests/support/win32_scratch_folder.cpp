/*
 * Makes the test's scratch folder on Windows under gtest's TempDir, named
 * vorlund-<suite>.<test>-<random number below a million>, and tries new numbers while a name is
 * taken. The destructor removes the folder with its contents and ignores errors.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <random>
#include <system_error>

#include "support/scratch_folder.h"

ScratchFolder::ScratchFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "test";
  // A '/' would make the name a nested path.
  std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests
  std::random_device random;
  // Up to 100 names are tried. Any error other than a taken name stops the loop at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        std::filesystem::path(::testing::TempDir()) / ("vorlund-" + name + "-" + std::to_string(random() % 1000000));
    if (CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  // Reached after that error or after 100 taken names, and carries the last error code.
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "no scratch folder for " + name);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
