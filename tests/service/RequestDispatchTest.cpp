// Dispatch details that are easier to reach inside the library than through the loaded one.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "service/RequestDispatch.h"
#include "tests/support/Utf16.h"
#include "tools/lingora-host/HostClient.h"

namespace lingora {
namespace {

bool LeftoverRelease(const char16_t*) { return false; }

using host::MessageBuilder;

// Each test serves from a table of its own, holding only the handlers it registers, and leaves the
// process's table as it found it.
class DispatchRequestTest : public testing::Test {
 protected:
  void SetUp() override { methodTable.swap(processTable); }
  void TearDown() override { methodTable.swap(processTable); }

 private:
  MethodTable processTable;
};

TEST_F(DispatchRequestTest, AnExceptionInAHandlerBecomesANullReplyWithNullRelease) {
  RegisterMethod(u"ThrowsBadAlloc", [](const RequestRecord&) -> std::u16string { throw std::bad_alloc(); });
  RegisterMethod(u"ThrowsOther", [](const RequestRecord&) -> std::u16string { throw std::runtime_error("x"); });
  for (const char16_t* method : {u"ThrowsBadAlloc", u"ThrowsOther"}) {
    SCOPED_TRACE(test::Utf8(method));
    MessageBuilder message(method, u"");
    LingoraReleaseReply slot = &LeftoverRelease;
    EXPECT_EQ(DispatchRequest(&message.Message(), &slot), nullptr);
    EXPECT_EQ(slot, nullptr);
  }
}

// A reply found too large while it is built ends as an unallocatable reply block does.
TEST_F(DispatchRequestTest, AReplyTooLargeBecomesANullReplyWithItsReleaseStored) {
  RegisterMethod(u"TooLarge",
                 [](const RequestRecord&) -> std::u16string { throw ReplyTooLarge(); });
  MessageBuilder message(u"TooLarge", u"");
  LingoraReleaseReply slot = &LeftoverRelease;
  EXPECT_EQ(DispatchRequest(&message.Message(), &slot), nullptr);
  EXPECT_EQ(slot, &ReleaseReply);
}

TEST_F(DispatchRequestTest, HandlerSeesMethodAndPayloadUpToTheirFirstNul) {
  std::u16string seenMethod;
  std::u16string seenPayload;
  RegisterMethod(u"Echo", [&](const RequestRecord& record) {
    seenMethod = record.methodName;
    seenPayload = record.payload;
    return record.payload;
  });
  MessageBuilder message(u"Echo", std::u16string(u"<a/>\0<b/>", 9));
  LingoraReleaseReply slot = nullptr;
  const char16_t* reply = DispatchRequest(&message.Message(), &slot);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(std::u16string(reply), u"<a/>");
  EXPECT_EQ(seenMethod, u"Echo");
  EXPECT_EQ(seenPayload, u"<a/>");
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot(reply));
}

TEST_F(DispatchRequestTest, RegisterMethodReplacesAnExistingHandler) {
  RegisterMethod(u"Twice", [](const RequestRecord&) { return std::u16string(u"first"); });
  RegisterMethod(u"Twice", [](const RequestRecord&) { return std::u16string(u"second"); });
  MessageBuilder message(u"Twice", u"");
  LingoraReleaseReply slot = nullptr;
  const char16_t* reply = DispatchRequest(&message.Message(), &slot);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(std::u16string(reply), u"second");
  EXPECT_TRUE(slot(reply));
}

TEST(CopyReplyToHeap, CopiesUpToTheFirstNulAndTerminates) {
  struct Case {
    std::u16string reply;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"", u""},
      {u"en_US", u"en_US"},
      {std::u16string(u"ab\0cd", 5), u"ab"},
      {u"\U0001F600\uFFFF", u"\U0001F600\uFFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(test::Utf8(c.expected));
    char16_t* block = CopyReplyToHeap(c.reply);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::u16string(block), c.expected);
    EXPECT_TRUE(ReleaseReply(block));
  }
  EXPECT_FALSE(ReleaseReply(nullptr));
}

}  // namespace
}  // namespace lingora
