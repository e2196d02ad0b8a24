// A real folder for one test, removed with everything in it when the object goes: a fresh one
// under the temporary directory, or one at a path the test names.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/support/Utf16.h"

namespace lingora::test {

class TempFolder {
 public:
  // Throws when no folder can be made: a test must not go on to write beside the working folder.
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lingora-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + pattern);
    root = pattern;
    made = root;
  }
  // The folder `path`, where the code under test looks by itself, made with the missing folders
  // above it; all of those go at the end. Throws when `path` exists: that one is not the test's.
  explicit TempFolder(const std::filesystem::path& path) : root(path.lexically_normal()) {
    if (std::filesystem::exists(root)) throw std::runtime_error(root.string() + " exists already");
    made = root;
    while (!std::filesystem::exists(made.parent_path())) made = made.parent_path();
    std::filesystem::create_directories(root);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return root; }

  // The path of `relative` below the root as the library takes paths: UTF-16, "/" between names.
  [[nodiscard]] std::u16string Utf16Path(const std::filesystem::path& relative = {}) const {
    return Utf16((relative.empty() ? root : root / relative).string());
  }

  // Writes `bytes` to `relative` below the root, making the folders on the way.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const {
    const std::filesystem::path file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << file;
    return file;
  }

  std::filesystem::path MakeFolder(const std::filesystem::path& relative) const {
    std::filesystem::create_directories(root / relative);
    return root / relative;
  }

 private:
  std::filesystem::path root;
  std::filesystem::path made;  // the outermost folder made for the root
};

}  // namespace lingora::test
