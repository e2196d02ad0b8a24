// Memory running out anywhere on the request road. For every k from 1 until a request completes
// without reaching its k-th allocation, the k-th allocation fails (alone, or with all after it)
// while a request is served from a fresh manager, so the dictionary is loaded anew each time. Then:
//   - processMessage returned (it is noexcept: an escaping exception would end the test binary);
//   - a non-null reply came with its release function;
//   - the same manager, caches and system locale table, as the failure left them, serve the next
//     request with the full reply of a run without failures;
//   - after finalize every block allocated on the way is free again.
// A long payload, which pugixml parses into several memory pages, has only pugixml's allocations
// failed: counting all of them would make the sweep grow with the square of the payload.
// Under AddressSanitizer, LeakSanitizer also checks the whole run at the end of each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>

#include "locale/SystemLocaleTable.h"
#include "tests/robustness/AllocationHooks.h"
#include "tests/robustness/RoadFixture.h"
#include "tests/support/Utf16.h"

#if defined(__SANITIZE_ADDRESS__)
#define LINGORA_TEST_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LINGORA_TEST_LSAN 1
#endif
#endif
#ifdef LINGORA_TEST_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace lingora::test {

void PrintTo(AllocationFailure::Mode mode, std::ostream* out) {
  *out << (mode == AllocationFailure::Mode::kOnce ? "once" : "from then on");
}

namespace {

struct RoadCase {
  const char* name;
  const char16_t* method;
  const char16_t* locale;      // the request's locale element ("LocalizeData" only)
  const char16_t* replyHolds;  // a sign that the clean reply is the right one
  bool longPayload = false;    // RoadFolder::LongPayload, with pugixml's allocations failing
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RoadCase& road, std::ostream* out) { *out << road.name; }

const RoadCase kRoadCases[] = {
    {"TextDictionary", u"LocalizeData", u"fr_FR", u">Ouvrir un fichier<"},
    {"Binary10Dictionary", u"LocalizeData", u"de_DE", u">Datei \u00f6ffnen<"},
    {"Format2Dictionary", u"LocalizeData", u"it_IT", u">Apri un file<"},
    // The manager chooses the locale through the preference list and the system locale table.
    {"ChosenLocale", u"LocalizeData", u"", u">Ouvrir un fichier<"},
    // A missing locale falls back to the best one, which is then cached under the missing name.
    {"FallbackLocale", u"LocalizeData", u"es_ES", u">Ouvrir un fichier<"},
    {"LocaleForApplet", u"GetLocaleForApplet", u"", u"fr_FR"},
    // A parse cut short must fail the request: read as whole, the document would lack the path,
    // and the locale chosen from the default folder would stay cached.
    {"LongLocalizeData", u"LocalizeData", u"fr_FR", u">Ouvrir un fichier<", true},
    {"LongChosenLocale", u"LocalizeData", u"", u">Ouvrir un fichier<", true},
    {"LongLocaleForApplet", u"GetLocaleForApplet", u"", u"fr_FR", true},
};

class AllocationFailureTest : public testing::TestWithParam<std::tuple<RoadCase, AllocationFailure::Mode>> {
 protected:
  void SetUp() override {
    static int context;
    static const LingoraHostInterface table{nullptr, nullptr, &DiscardLog};
    ASSERT_EQ(initialize(&context, &table), 1);
  }

  void TearDown() override { ForgetEverything(); }

  // A fresh manager and an empty system locale table: the next request builds both anew.
  static void ForgetEverything() {
    finalize();
    locale::ProcessSystemLocaleTable().clear();
  }

  [[nodiscard]] std::u16string Payload() const {
    const RoadCase& road = std::get<0>(GetParam());
    if (road.longPayload) return folder.LongPayload(road.locale);
    return std::u16string(road.method) == u"LocalizeData" ? folder.LocalizePayload(road.locale)
                                                          : folder.LocalePayload();
  }

  [[nodiscard]] Exchange SendFailingAt(std::uint64_t k) const {
    const AllocationFailure::Mode mode = std::get<1>(GetParam());
    const AllocationFailure::Counted counted = std::get<0>(GetParam()).longPayload
                                                   ? AllocationFailure::Counted::kPugixmlOnly
                                                   : AllocationFailure::Counted::kEvery;
    const auto arm = [&] { AllocationFailure::Arm(k, mode, counted); };
    return Send(&processMessage, std::get<0>(GetParam()).method, Payload(), arm, &AllocationFailure::Disarm);
  }

  [[nodiscard]] Exchange SendClean() const {
    return Send(&processMessage, std::get<0>(GetParam()).method, Payload());
  }

  RoadFolder folder;
};

TEST_P(AllocationFailureTest, EveryFailurePointLeavesTheServiceWhole) {
  const Exchange clean = SendClean();
  ASSERT_FALSE(clean.isNull);
  ASSERT_NE(clean.text.find(std::get<0>(GetParam()).replyHolds), std::u16string::npos)
      << Utf8(clean.text);
  ForgetEverything();

  std::uint64_t k = 1;
  for (;; ++k) {
    const std::int64_t liveBefore = AllocationFailure::LiveBlocks();
    {
      const Exchange failing = SendFailingAt(k);
      if (!AllocationFailure::Failed()) {
        EXPECT_EQ(Utf8(failing.text), Utf8(clean.text)) << "no failure at " << k;
        break;
      }
      if (!failing.isNull) {
        ASSERT_TRUE(failing.released) << "allocation " << k;
      }
      const Exchange next = SendClean();
      ASSERT_EQ(Utf8(next.text), Utf8(clean.text)) << "after allocation " << k << " failed";
    }
    ForgetEverything();
    ASSERT_EQ(AllocationFailure::LiveBlocks(), liveBefore)
        << "blocks leaked when allocation " << k << " failed";
  }
  ASSERT_GT(k, 1u) << "no allocation of the request went through the hooks";
  RecordProperty("allocation_failure_points", static_cast<int>(k - 1));
#ifdef LINGORA_TEST_LSAN
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

INSTANTIATE_TEST_SUITE_P(Road, AllocationFailureTest,
                         testing::Combine(testing::ValuesIn(kRoadCases),
                                          testing::Values(AllocationFailure::Mode::kOnce,
                                                          AllocationFailure::Mode::kFromThenOn)),
                         [](const testing::TestParamInfo<AllocationFailureTest::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == AllocationFailure::Mode::kOnce ? "_Once"
                                                                                             : "_FromThenOn");
                         });

}  // namespace
}  // namespace lingora::test
