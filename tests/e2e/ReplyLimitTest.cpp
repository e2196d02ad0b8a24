// A reply too large to hand over ends its request as an unallocatable reply block does, and is
// found out while it is built: a request that would make gigabytes of reply stays in a bounded
// address space.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "tests/e2e/ServiceFixture.h"
#include "tests/support/NestedDataPayload.h"

#if defined(__SANITIZE_ADDRESS__)
#define LINGORA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LINGORA_TEST_ASAN 1
#endif
#endif

namespace lingora::test {
namespace {

// Room for the process and what a request holds until its reply is known not to fit (about 1 GB
// of keys, then as much of the reply as fits); the whole reply of either payload below would not.
constexpr rlim_t kAddressSpace = rlim_t{3} << 30;

struct OversizedCase {
  const char* name;
  std::size_t depth;
  std::size_t tabs;  // in every nested localize element, after an "x"
};

const OversizedCase kOversizedCases[] = {
    // Keys of about 4 x 10^9 units: the reply is known too large while its entries are made.
    {"MarkupKeys", 10000, 0},
    // A tab takes five units in an attribute, beyond what the entries are counted at: about 3 x 10^8
    // units counted, 1.4 x 10^9 written, so the reply is found too large while it is written.
    {"KeysWrittenLongerThanCounted", 750, 1000},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const OversizedCase& test, std::ostream* out) { *out << test.name; }

// What the child found, as its exit status.
enum Outcome : int {
  kRuleAnswered = 0,
  kNoBound = 1,
  kReplyGiven = 2,
  kNoRelease = 3,
  kNextRequestWrong = 4,
};

const char* Describe(int outcome) {
  switch (outcome) {
    case kRuleAnswered: return "null reply with its release function";
    case kNoBound: return "setrlimit failed";
    case kReplyGiven: return "a reply was handed over";
    case kNoRelease: return "null reply without a release function (memory ran out)";
    case kNextRequestWrong: return "the next request was not served whole";
    default: return "the child ended abnormally";
  }
}

class OversizedReply : public ServiceTest, public testing::WithParamInterface<OversizedCase> {};

TEST_P(OversizedReply, EndsTheRequestWithANullReplyWithinBoundedMemory) {
#ifdef LINGORA_TEST_ASAN
  GTEST_SKIP() << "AddressSanitizer's shadow memory needs more address space than the bound";
#endif
  const OversizedCase& test = GetParam();
  WriteDictionary("en_US", "$$$/a=one\n");
  const std::u16string filler = test.tabs == 0 ? u"" : u"x" + std::u16string(test.tabs, u'\t');
  const std::u16string payload = NestedDataPayload(u"Viewer_2", Folder(), test.depth, filler);
  const std::u16string expected = u"<?xml version=\"1.0\"?><localizedData>"
                                  u"<data toLocalize=\"$$$/a\">one</data></localizedData>";
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const rlimit bound{kAddressSpace, kAddressSpace};
    if (setrlimit(RLIMIT_AS, &bound) != 0) _exit(kNoBound);
    const host::Reply reply = Send(u"LocalizeData", payload);
    if (!reply.isNull) _exit(kReplyGiven);
    if (!reply.hadRelease) _exit(kNoRelease);
    // The request left nothing behind that the next one trips on.
    _exit(Localize(u"en_US", {u"$$$/a"}).text == expected ? kRuleAnswered : kNextRequestWrong);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  const int outcome = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  EXPECT_EQ(outcome, kRuleAnswered) << Describe(outcome);
}

INSTANTIATE_TEST_SUITE_P(Cases, OversizedReply, testing::ValuesIn(kOversizedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lingora::test
