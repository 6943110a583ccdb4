/*
 * Gives a test a temporary resource folder of its own. The constructor wipes and remakes a folder
 * named after the caller's name, the running test and the process id, then points resource lookup
 * at it. The destructor unsets the resource folder and deletes the folder. Each write stores a
 * file under it, then stamps the file a further second into the future, so successive writes stay
 * ordered even within one clock tick.
 */
#include "support/data_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "assets/resources.h"

std::filesystem::path DataFolder::forThisTest(const std::string& name) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Outside a running test the test part of the name is left out.
  std::string testName = test != nullptr ? std::string(test->name()) + "-" : "";
  // Keeps the name a single path component, so the result is not a path into a subfolder that does
  // not exist.
  std::replace(testName.begin(), testName.end(), '/', '-');  // a parameterised test's "Name/case"
  return std::filesystem::path(::testing::TempDir()) / (name + "-" + testName + std::to_string(getpid()));
}

DataFolder::DataFolder(const std::string& name) : path_(forThisTest(name)) {
  // Anything left at the same path by an earlier run with the same process id is removed first.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  setResourceFolder(path_);
}

DataFolder::~DataFolder() {
  setResourceFolder({});
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

void DataFolder::write(const std::string& relativePath, const std::string& text) {
  write(relativePath, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void DataFolder::write(const std::string& relativePath, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path file = path_ / relativePath;
  std::filesystem::create_directories(file.parent_path());
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  ++writes_;
  // The nth write of this object is stamped now + n seconds; for example, the third write lands 3
  // s ahead, later than the stamps of the first two.
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(writes_));
}
