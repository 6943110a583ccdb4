/*
 * Creates a folder unique to each ScratchFolder under the test temp directory with mkdtemp, named
 * after the suite and test. On destruction it removes the folder and everything in it, ignoring
 * any errors.
 */
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

ScratchFolder::ScratchFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "test";
  // A slash would make mkdtemp look for a subfolder that does not exist.
  std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests
  std::string pattern = (std::filesystem::path(::testing::TempDir()) / ("vorlund-" + name + "-XXXXXX")).string();
  // Throws with errno so the cause reaches the test.
  if (mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
