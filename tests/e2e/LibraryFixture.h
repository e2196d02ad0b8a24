// A fixture that loads the built library afresh for each test and collects its log lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tools/lingora-host/HostClient.h"

namespace lingora::test {

class LibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    host::CapturedLog().clear();
    std::string error;
    library = host::LoadedLibrary::Open(LINGORA_LIBRARY_PATH, error);
    ASSERT_NE(library, nullptr) << error;
  }

  void TearDown() override {
    if (library != nullptr) library->finalize();
  }

  // initialize with CaptureLog in slot 2.
  void InitializeWithCapture() {
    LingoraHostInterface table{nullptr, nullptr, &host::CaptureLog};
    ASSERT_EQ(library->initialize(&context, &table), 1);
    host::CapturedLog().clear();
  }

  host::Reply Send(const std::u16string& method, const std::u16string& payload) {
    return host::Send(*library, method, payload);
  }

  std::unique_ptr<host::LoadedLibrary> library;
  int context = 0;
};

}  // namespace lingora::test
