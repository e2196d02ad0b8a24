// The host interface through the loaded library: initialize, processMessage's checks and replies,
// the release function, finalize.
#include <gtest/gtest.h>

#include <vector>

#include "tests/e2e/LibraryFixture.h"
#include "tests/support/Utf16.h"

namespace lingora::test {
namespace {

using host::CapturedLog;
using host::MessageBuilder;

// A second sink, to tell which callback a line went to.
std::vector<host::LogRecord>& OtherLog() {
  static std::vector<host::LogRecord> records;
  return records;
}
void OtherCallback(std::int32_t level, const char16_t* component, const char16_t* module,
                   const char16_t* reserved1, const char16_t* reserved2, const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  OtherLog().push_back(host::MakeLogRecord(level, component, module, reserved1, reserved2, format,
                                           arguments));
  va_end(arguments);
}

// Stands for a value a host left in the slot from an earlier call.
bool LeftoverRelease(const char16_t*) { return false; }

using EntryPoints = LibraryTest;

TEST_F(EntryPoints, InitializeRefusesNullArgumentsAndKeepsTheEarlierCallback) {
  LingoraHostInterface table{nullptr, nullptr, &host::CaptureLog};
  EXPECT_EQ(library->initialize(nullptr, &table), 0);
  EXPECT_EQ(library->initialize(&context, nullptr), 0);
  EXPECT_TRUE(CapturedLog().empty());

  ASSERT_EQ(library->initialize(&context, &table), 1);
  ASSERT_EQ(CapturedLog().size(), 1u);
  const host::LogRecord& line = CapturedLog()[0];
  EXPECT_EQ(line.level, 30);
  EXPECT_EQ(line.component, u"Lingora");
  EXPECT_EQ(line.module, u"");
  EXPECT_EQ(line.reserved1, u"");
  EXPECT_EQ(line.reserved2, u"");
  EXPECT_EQ(line.message, u"Lingora Initialized");

  LingoraHostInterface other{nullptr, nullptr, &OtherCallback};
  EXPECT_EQ(library->initialize(nullptr, &other), 0);
  EXPECT_EQ(library->finalize(), 1);
  ASSERT_EQ(CapturedLog().size(), 2u);  // still the first callback
  EXPECT_EQ(CapturedLog()[1].message, u"Lingora finalize called");
}

TEST_F(EntryPoints, EmptySlotTwoLogsNothingUntilACallbackIsRegistered) {
  LingoraHostInterface silent{reinterpret_cast<void*>(1), reinterpret_cast<void*>(2), nullptr};
  EXPECT_EQ(library->initialize(&context, &silent), 1);
  EXPECT_EQ(Send(u"GetLocaleForApplet", u"").text, u"en_US");
  EXPECT_EQ(library->finalize(), 1);
  EXPECT_TRUE(CapturedLog().empty());
  EXPECT_TRUE(OtherLog().empty());
}

TEST_F(EntryPoints, EmptySlotTwoSilencesTheCallbackRegisteredBefore) {
  InitializeWithCapture();
  LingoraHostInterface silent{nullptr, nullptr, nullptr};
  ASSERT_EQ(library->initialize(&context, &silent), 1);
  Send(u"LocalizeData", u"");
  library->finalize();
  EXPECT_TRUE(CapturedLog().empty());
}

TEST_F(EntryPoints, ReinitializeMovesEveryLaterLineToTheNewCallback) {
  OtherLog().clear();
  InitializeWithCapture();
  LingoraHostInterface other{nullptr, nullptr, &OtherCallback};
  ASSERT_EQ(library->initialize(&context, &other), 1);
  Send(u"LocalizeData", u"");
  library->finalize();
  EXPECT_TRUE(CapturedLog().empty());
  ASSERT_EQ(OtherLog().size(), 3u);
  EXPECT_EQ(OtherLog()[0].message, u"Lingora Initialized");
  EXPECT_EQ(OtherLog()[1].message, u"Inside LocalizeData");
  EXPECT_EQ(OtherLog()[1].level, 10);
  EXPECT_EQ(OtherLog()[2].message, u"Lingora finalize called");
}

TEST_F(EntryPoints, RequestsBeforeInitializeAreServedSilently) {
  EXPECT_EQ(Send(u"GetLocaleForApplet", u"<localize/>").text, u"en_US");
  EXPECT_TRUE(CapturedLog().empty());
}

TEST_F(EntryPoints, FinalizeTwiceLogsTwiceAndReturnsOne) {
  InitializeWithCapture();
  EXPECT_EQ(library->finalize(), 1);
  EXPECT_EQ(library->finalize(), 1);
  ASSERT_EQ(CapturedLog().size(), 2u);
  for (const host::LogRecord& line : CapturedLog()) {
    EXPECT_EQ(line.level, 30);
    EXPECT_EQ(line.message, u"Lingora finalize called");
  }
}

TEST_F(EntryPoints, NullMessageIsInvalidArguments) {
  EXPECT_EQ(std::u16string(library->processMessage(nullptr, nullptr)), u"InvalidArguments");
  LingoraReleaseReply slot = &LeftoverRelease;
  EXPECT_EQ(std::u16string(library->processMessage(nullptr, &slot)), u"InvalidArguments");
  EXPECT_EQ(slot, nullptr);
}

TEST_F(EntryPoints, AnyNullStringIsInvalidArguments) {
  for (int index = 0; index < 9; ++index) {
    SCOPED_TRACE(index);
    MessageBuilder builder(u"GetLocaleForApplet", u"");
    builder.Message().strings[index] = nullptr;
    LingoraReleaseReply slot = &LeftoverRelease;
    const char16_t* reply = library->processMessage(&builder.Message(), &slot);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(std::u16string(reply), u"InvalidArguments");
    EXPECT_EQ(slot, nullptr);
  }
}

TEST_F(EntryPoints, UnknownMethodsAreNotFoundWithNullRelease) {
  // The first message of the process names an unknown method: the table is filled all the same.
  for (const std::u16string method : {u"localizedata", u"LocalizeData ", u"", u"getLocaleForApplet"}) {
    SCOPED_TRACE(Utf8(method));
    MessageBuilder builder(method, u"");
    LingoraReleaseReply slot = &LeftoverRelease;
    const char16_t* reply = library->processMessage(&builder.Message(), &slot);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(std::u16string(reply), u"<error>Error method not found.</error>");
    EXPECT_EQ(slot, nullptr);
  }
  const host::Reply known = Send(u"GetLocaleForApplet", u"");
  EXPECT_EQ(known.text, u"en_US");
  EXPECT_TRUE(known.hadRelease);
}

TEST_F(EntryPoints, HeapRepliesComeWithTheirReleaseFunction) {
  MessageBuilder builder(u"LocalizeData", u"");
  LingoraReleaseReply slot = &LeftoverRelease;
  const char16_t* reply = library->processMessage(&builder.Message(), &slot);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply[0], u'\0');  // an empty reply is a block holding only the terminator
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(slot, &LeftoverRelease);
  EXPECT_FALSE(slot(nullptr));
  EXPECT_TRUE(slot(reply));

  // Without a slot the reply still comes back; the host frees it with a function it got before.
  const char16_t* unslotted = library->processMessage(&builder.Message(), nullptr);
  ASSERT_NE(unslotted, nullptr);
  EXPECT_EQ(std::u16string(unslotted), u"");
  EXPECT_TRUE(slot(unslotted));
}

TEST_F(EntryPoints, VersionTwoMessageWithNullExtraStringIsServed) {
  MessageBuilder builder(u"GetLocaleForApplet", u"");
  builder.Message().version = 2;
  builder.Message().extraString = nullptr;
  LingoraReleaseReply slot = nullptr;
  const char16_t* reply = library->processMessage(&builder.Message(), &slot);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(std::u16string(reply), u"en_US");
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot(reply));
}

}  // namespace
}  // namespace lingora::test
