// The library loaded, used, finalized and unloaded, several times in one process, as a host that
// unloads idle plug-ins does. Each load must start from scratch (the static objects built again),
// serve exactly as the first did, and, with finalize before the unload, give back every block it
// took. Under AddressSanitizer, LeakSanitizer checks the blocks of malloc as well at the end.
//
// A fresh load is also the only way to fail allocations in what the first request of a process
// builds once (the method table), so the allocation failures are repeated here for that request.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "tests/robustness/AllocationHooks.h"
#include "tests/robustness/RoadFixture.h"
#include "tests/support/Utf16.h"

namespace lingora::test {
namespace {

// Replies of one load: a text dictionary, a binary one, and the locale choice. Room is made before
// a load, so that copying the replies in takes no block while blocks are counted.
using Replies = std::array<std::u16string, 3>;

Replies WithRoom() {
  Replies replies;
  for (std::u16string& reply : replies) reply.reserve(4096);
  return replies;
}

class LibraryReloadTest : public testing::Test {
 protected:
  // Loads and initializes the library; null, with a test failure, when it cannot be loaded.
  static std::unique_ptr<host::LoadedLibrary> Load() {
    std::string error;
    std::unique_ptr<host::LoadedLibrary> library = host::LoadedLibrary::Open(LINGORA_LIBRARY_PATH, error);
    if (library == nullptr) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    static int context = 0;
    static const LingoraHostInterface table{nullptr, nullptr, &DiscardLog};
    EXPECT_EQ(library->initialize(&context, &table), 1);
    return library;
  }

  // After a library was destroyed: tells whether it is really gone.
  static bool Unloaded() {
    // A library that cannot really be unloaded would keep its static objects across "loads".
    void* stillLoaded = dlopen(LINGORA_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (stillLoaded != nullptr) dlclose(stillLoaded);
    return stillLoaded == nullptr;
  }

  // Loads the library, serves the three requests into `replies`, finalizes and unloads it; tells
  // whether the library is really gone afterwards.
  bool ServeOneLoad(Replies& replies) {
    {
      const std::unique_ptr<host::LoadedLibrary> library = Load();
      if (library == nullptr) return false;
      replies[0].assign(
          Send(library->processMessage, u"LocalizeData", folder.LocalizePayload(u"fr_FR")).text);
      replies[1].assign(
          Send(library->processMessage, u"LocalizeData", folder.LocalizePayload(u"de_DE")).text);
      replies[2].assign(Send(library->processMessage, u"GetLocaleForApplet", folder.LocalePayload()).text);
      EXPECT_EQ(library->finalize(), 1);
    }
    return Unloaded();
  }

  RoadFolder folder;
};

TEST_F(LibraryReloadTest, EachLoadServesAsTheFirstAndGivesBackItsMemory) {
  Replies first = WithRoom();
  Replies again = WithRoom();
  std::int64_t liveBefore = AllocationFailure::LiveBlocks();
  ASSERT_TRUE(ServeOneLoad(first)) << "still loaded after dlclose";
  EXPECT_EQ(AllocationFailure::LiveBlocks(), liveBefore) << "blocks kept after the first load";
  ASSERT_NE(first[0].find(u">Ouvrir un fichier<"), std::u16string::npos) << Utf8(first[0]);
  ASSERT_NE(first[1].find(u">Datei \u00f6ffnen<"), std::u16string::npos) << Utf8(first[1]);
  ASSERT_EQ(first[2], u"fr_FR");

  for (int load = 2; load <= 4; ++load) {
    liveBefore = AllocationFailure::LiveBlocks();
    const bool unloaded = ServeOneLoad(again);
    const std::int64_t liveAfter = AllocationFailure::LiveBlocks();
    EXPECT_TRUE(unloaded) << "load " << load;
    EXPECT_EQ(liveAfter, liveBefore) << "blocks kept after load " << load;
    EXPECT_EQ(again, first) << "load " << load;
  }
}

TEST_F(LibraryReloadTest, FirstRequestAfterEachLoadSurvivesEveryAllocationFailure) {
  Replies expected = WithRoom();
  ASSERT_TRUE(ServeOneLoad(expected));
  const std::u16string payload = folder.LocalizePayload(u"fr_FR");

  for (const AllocationFailure::Mode mode :
       {AllocationFailure::Mode::kOnce, AllocationFailure::Mode::kFromThenOn}) {
    std::uint64_t k = 1;
    for (;; ++k) {
      const std::int64_t liveBefore = AllocationFailure::LiveBlocks();
      bool failed = false;
      {
        const std::unique_ptr<host::LoadedLibrary> library = Load();
        ASSERT_NE(library, nullptr);
        const auto arm = [&] { AllocationFailure::Arm(k, mode); };
        const Exchange failing =
            Send(library->processMessage, u"LocalizeData", payload, arm, &AllocationFailure::Disarm);
        failed = AllocationFailure::Failed();
        if (!failing.isNull) {
          EXPECT_TRUE(failing.released) << "allocation " << k;
        }
        // Both methods: what the first request builds serves every later one.
        const Exchange next = Send(library->processMessage, u"LocalizeData", payload);
        ASSERT_EQ(Utf8(next.text), Utf8(expected[0]))
            << "after allocation " << k << " failed";
        const Exchange locale = Send(library->processMessage, u"GetLocaleForApplet", folder.LocalePayload());
        ASSERT_EQ(Utf8(locale.text), Utf8(expected[2]))
            << "after allocation " << k << " failed";
        library->finalize();
      }
      ASSERT_TRUE(Unloaded());
      ASSERT_EQ(AllocationFailure::LiveBlocks(), liveBefore)
          << "blocks kept when allocation " << k << " failed";
      if (!failed) break;
    }
    // Guards against a vacuous pass: the library's operator new must be this binary's.
    ASSERT_GT(k, 1u) << "no allocation of the library went through the hooks";
  }
}

}  // namespace
}  // namespace lingora::test
