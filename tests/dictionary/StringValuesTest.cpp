#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dictionary/GlossanString.h"
#include "dictionary/GlossanStringImpl.h"
#include "dictionary/TextCodecLayer.h"
#include "tests/dictionary/ValueUnits.h"
#include "tests/support/Utf16.h"

namespace quillon_private {
namespace {

constexpr std::int32_t kUtf8 = 1;
constexpr std::uint32_t kBuff = OVErrException::kBufferTooSmall;
constexpr std::uint32_t kHuh = OVErrException::kConversionFailed;

using quillon_test::Units;

// The code an OVErrException thrown by `call` carries; 0 when nothing is thrown.
template <typename Call>
std::uint32_t ThrownCode(Call call) {
  try {
    call();
  } catch (const OVErrException& e) {
    return e.Code();
  }
  return 0;
}

TEST(OVErrException, CodesAreFourCharactersFirstInTheHighByte) {
  constexpr auto fourCc = [](const char (&s)[5]) {
    return std::uint32_t{static_cast<unsigned char>(s[0])} << 24 |
           std::uint32_t{static_cast<unsigned char>(s[1])} << 16 |
           std::uint32_t{static_cast<unsigned char>(s[2])} << 8 | static_cast<unsigned char>(s[3]);
  };
  EXPECT_EQ(kBuff, fourCc("BUFF"));
  EXPECT_EQ(kHuh, fourCc("huh?"));
}

TEST(GlossanStringImpl, LengthCountsWholeUnitsAndEmptyMeansNoBytes) {
  const unsigned char three[] = {0x41, 0x00, 0x42};
  const GlossanStringImpl odd(three, 3);
  EXPECT_EQ(odd.Length(), 1u);
  EXPECT_EQ(odd.ByteLength(), 3u);
  EXPECT_FALSE(odd.IsEmpty());
  EXPECT_EQ(odd.Data()[0], u'A');  // least significant byte first

  const GlossanStringImpl oneByte(three, 1);
  EXPECT_EQ(oneByte.Length(), 0u);
  EXPECT_FALSE(oneByte.IsEmpty());

  const GlossanStringImpl none(three, 0);
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(none.Data(), nullptr);
}

TEST(GlossanStringImpl, DefaultValuesShareTheOneEmptyValue) {
  const GlossanStringImpl a;
  const GlossanStringImpl b;
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_TRUE(a.SharesWith(GlossanStringImpl::Empty()));
  EXPECT_TRUE(a.SharesWith(b));
  // A value made from 0 bytes is empty too, but it is a value of its own.
  EXPECT_FALSE(GlossanStringImpl(u"", 0).SharesWith(a));
}

TEST(GlossanStringImpl, CopiesTheBytesItIsMadeFrom) {
  char16_t source[] = u"abc";
  const GlossanStringImpl value(source, 3);
  EXPECT_EQ(value.ByteLength(), 6u);
  EXPECT_NE(value.Data(), source);
  source[0] = u'x';
  EXPECT_EQ(Units(value), u"abc");
}

TEST(GlossanStringImpl, CopiesAndAssignmentShareAndOutliveTheOriginal) {
  GlossanStringImpl copy;
  {
    const GlossanStringImpl original(u"value", 5);
    GlossanStringImpl assigned(u"other", 5);
    assigned = original;
    EXPECT_TRUE(assigned.SharesWith(original));
    copy = assigned;
    const GlossanStringImpl& self = copy;
    copy = self;  // self-assignment keeps the value
    EXPECT_TRUE(copy.SharesWith(original));
    EXPECT_EQ(copy.Data(), original.Data());
  }
  EXPECT_EQ(Units(copy), u"value");
}

TEST(GlossanStringImpl, ValuesAreSharedAcrossThreads) {
  const GlossanStringImpl shared(u"shared", 6);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&shared] {
      for (int i = 0; i < 1000; ++i) {
        GlossanStringImpl copy = shared;
        GlossanStringImpl empty;  // first use of the empty value may race with other threads
        ASSERT_EQ(copy.Length(), 6u);
        ASSERT_TRUE(empty.IsEmpty());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(Units(shared), u"shared");
}

TEST(GlossanString, CopyToTruncatesAndTerminates) {
  struct Case {
    std::uint32_t capacity;
    bool throwIfTruncated;
    std::u16string_view copied;
    std::uint32_t code;
  };
  constexpr Case kCases[] = {
      {6, true, u"Hello", 0},   {5, false, u"Hell", 0}, {5, true, u"Hell", kBuff},
      {1, true, u"", kBuff},    {1, false, u"", 0},     {64, true, u"Hello", 0},
  };
  const quillon::GlossanString value(GlossanStringImpl(u"Hello", 5));
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.capacity) + (c.throwIfTruncated ? " units, throwing" : " units"));
    std::array<char16_t, 64> buffer;
    buffer.fill(u'#');
    EXPECT_EQ(ThrownCode([&] { value.CopyTo(buffer.data(), c.capacity, c.throwIfTruncated); }), c.code);
    EXPECT_EQ(std::u16string_view(buffer.data()), c.copied);
    if (c.capacity < buffer.size()) {
      EXPECT_EQ(buffer[c.capacity], u'#');
    }
  }
  // No room for the terminator: nothing is written.
  EXPECT_EQ(ThrownCode([&] { value.CopyTo(nullptr, 0, true); }), 0u);
}

// --- conversions ---

struct ToUtf16Case {
  const char* name;
  std::string_view bytes;
  const std::int32_t* selector;
  std::u16string_view units;
};

constexpr std::int32_t kTwo = 2;
constexpr std::int32_t kZero = 0;

// Anything but selector 1 is the ANSI code page, Windows-1252 here.
const ToUtf16Case kToUtf16Cases[] = {
    {"Utf8", "\xC3\xA9", &kUtf8, u"\u00E9"},
    {"NullSelectorIsAnsi", "\xC3\xA9", nullptr, u"\u00C3\u00A9"},
    {"SelectorTwoIsAnsi", "\xC3\xA9", &kTwo, u"\u00C3\u00A9"},
    {"SelectorZeroIsAnsi", "\xC3\xA9", &kZero, u"\u00C3\u00A9"},
    {"Ansi1252Table", "\x80\x9F\x81", nullptr, u"\u20AC\u0178\u0081"},
    {"Utf8SupplementaryAsPair", "\xF0\x9F\x98\x80", &kUtf8, u"\xD83D\xDE00"},
    {"Utf8IllFormedBecomesReplacement", "a\xFF" "b", &kUtf8, u"a\uFFFDb"},
    {"Empty", "", &kUtf8, u""},
};

TEST(ToUtf16, ConvertsBySelector) {
  for (const ToUtf16Case& c : kToUtf16Cases) {
    SCOPED_TRACE(c.name);
    const auto size = static_cast<std::uint32_t>(c.bytes.size());
    EXPECT_EQ(Utf16Count(c.bytes.data(), size, c.selector), c.units.size());
    WideBuffer out(c.bytes.size());
    out.length = 99;
    ToUtf16(c.bytes.data(), size, &out, c.selector);
    ASSERT_EQ(out.length, c.units.size());
    EXPECT_EQ(std::u16string_view(out.data.get(), out.length), c.units);
  }
}

TEST(ToUtf16, GrowsASmallBufferByHalves) {
  struct Case {
    std::uint64_t capacity;
    std::string_view bytes;
    std::uint64_t grownCapacity;
  };
  // Capacities of 0 and 1 start growing from 2; others grow to floor(capacity * 1.5) repeatedly.
  constexpr Case kCases[] = {
      {0, "abc", 3}, {1, "ab", 2}, {1, "abc", 3}, {4, "abcdefghij", 13}, {10, "abcdefghij", 10},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.capacity) + " units for " + std::string(c.bytes));
    WideBuffer out(c.capacity);
    ToUtf16(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()), &out, &kUtf8);
    EXPECT_EQ(out.capacity, c.grownCapacity);
    ASSERT_EQ(out.length, c.bytes.size());
    EXPECT_EQ(std::u16string_view(out.data.get(), out.length), lingora::test::Utf16(c.bytes));
  }
}

TEST(MultiByte, SizeIncludesTheTerminator) {
  EXPECT_EQ(MultiByteSize(u"\u00E9", 1, &kUtf8), 3u);
  EXPECT_EQ(MultiByteSize(u"\u00E9", 1, nullptr), 2u);
  EXPECT_EQ(MultiByteSize(u"\xD83D\xDE00", 2, &kUtf8), 5u);
  EXPECT_EQ(MultiByteSize(u"", 0, &kUtf8), 1u);
}

TEST(MultiByte, ToMultiByteWritesTextAndTerminator) {
  struct Case {
    const char* name;
    std::u16string_view units;
    const std::int32_t* selector;
    std::string_view bytes;
  };
  const Case kCases[] = {
      {"Utf8", u"\u00E9", &kUtf8, "\xC3\xA9"},
      {"Ansi", u"\u00E9\u20AC", nullptr, "\xE9\x80"},
      {"AnsiUnmappableIsQuestionMark", u"a\u4E2D", &kTwo, "a?"},
      {"Utf8LoneSurrogateIsReplacement", u"\xD800", &kUtf8, "\xEF\xBF\xBD"},
      {"Empty", u"", &kUtf8, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto count = static_cast<std::uint32_t>(c.units.size());
    const std::uint32_t size = MultiByteSize(c.units.data(), count, c.selector);
    ASSERT_EQ(size, c.bytes.size() + 1);
    std::vector<char> destination(size + 1, '#');
    ToMultiByte(c.units.data(), count, destination.data(), size, c.selector);
    EXPECT_EQ(std::string_view(destination.data(), size), std::string(c.bytes) + '\0');
    EXPECT_EQ(destination[size], '#');
  }
}

TEST(MultiByte, TooSmallOrMissingDestinationThrowsBuff) {
  const char16_t e[] = u"\u00E9";
  for (std::uint32_t size : {0u, 1u, 2u}) {
    SCOPED_TRACE(size);
    std::array<char, 4> destination{'#', '#', '#', '#'};
    EXPECT_EQ(ThrownCode([&] { ToMultiByte(e, 1, destination.data(), size, &kUtf8); }), kBuff);
    for (std::size_t i = size; i < destination.size(); ++i) EXPECT_EQ(destination[i], '#');
  }
  EXPECT_EQ(ThrownCode([&] { ToMultiByte(e, 1, nullptr, 3, &kUtf8); }), kBuff);
  EXPECT_EQ(ThrownCode([&] { ToMultiByte(u"", 0, nullptr, 1, &kUtf8); }), kBuff);
}

TEST(UnitLength, CountsUnitsBeforeTheTerminator) {
  EXPECT_EQ(UnitLength(u""), 0u);
  EXPECT_EQ(UnitLength(u"ab\u00E9"), 3u);
  EXPECT_EQ(UnitLength(u"a\0b"), 1u);
  EXPECT_EQ(UnitLength(nullptr), 0u);
}

// The callbacks themselves: status codes instead of exceptions.
TEST(TextCodecCallbacks, ReportStatusCodes) {
  const TextCodec& codec = PlatformTextCodec();
  std::uint32_t count = 99;
  EXPECT_EQ(codec.multiToWideCount("\xC3\xA9z", 3, &count, &kUtf8), 0u);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(codec.multiToWideCount("", 0, &count, &kUtf8), 0u);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(codec.wideToMultiSize(u"\u00E9", 1, &count, &kUtf8), 0u);
  EXPECT_EQ(count, 3u);

  std::array<char16_t, 4> wide{};
  EXPECT_EQ(codec.multiToWide("abc", 3, wide.data(), 3, &kUtf8), 0u);
  EXPECT_EQ(codec.multiToWide("abc", 3, wide.data(), 2, &kUtf8), kBuff);
  // A capacity of 0 must not pass as a size query that "succeeds" without writing.
  EXPECT_EQ(codec.multiToWide("abc", 3, wide.data(), 0, &kUtf8), kBuff);
  EXPECT_EQ(codec.multiToWide("", 0, wide.data(), 0, &kUtf8), 0u);
  EXPECT_EQ(codec.multiToWide(nullptr, 1, wide.data(), 4, &kUtf8), kHuh);

  std::array<char, 4> narrow{};
  std::uint32_t written = 99;
  EXPECT_EQ(codec.wideToMulti(u"\u00E9", 1, narrow.data(), 2, &written, &kUtf8), 0u);
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(codec.wideToMulti(u"\u00E9", 1, narrow.data(), 1, &written, &kUtf8), kBuff);
  EXPECT_EQ(codec.wideToMulti(u"\u00E9", 1, narrow.data(), 0, &written, &kUtf8), kBuff);
  EXPECT_EQ(codec.wideToMulti(nullptr, 1, narrow.data(), 4, &written, &kUtf8), kHuh);
}

TEST(TextCodecCallbacks, TextTooLongForThePlatformIsRefusedUnread) {
  // The platform takes int lengths; a larger count must fail as "huh?" rather than wrap to -1
  // ("NUL-terminated"). The text is never read, so a short buffer stands in for it.
  constexpr std::uint32_t kTooLong = 0x80000000u;
  const char text[] = "a";
  const TextCodec& codec = PlatformTextCodec();
  std::uint32_t count = 99;
  EXPECT_EQ(codec.multiToWideCount(text, kTooLong, &count, &kUtf8), 0u);
  EXPECT_EQ(count, 0u);
  std::array<char16_t, 2> wide{};
  EXPECT_EQ(codec.multiToWide(text, kTooLong, wide.data(), 2, &kUtf8), kHuh);

  // The count of 0 lets ToUtf16 go on to the conversion, which reports the failure.
  WideBuffer out(2);
  out.length = 7;
  EXPECT_EQ(ThrownCode([&] { ToUtf16(text, kTooLong, &out, &kUtf8); }), kHuh);
  EXPECT_EQ(out.length, 0u);
}

}  // namespace
}  // namespace quillon_private
