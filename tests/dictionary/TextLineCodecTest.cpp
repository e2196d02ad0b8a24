// The line codec copies ASCII itself and hands only the runs between to the platform codec; it must
// agree with the platform's whole-string conversions on every input, ASCII next to the troubles
// included.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "dictionary/TextLineCodec.h"
#include "platform/TextCodec.h"

namespace quillon_private {
namespace {

namespace platform = lingora::platform;

TEST(TextLineCodec, DecodesLikeTheWholeStringCodec) {
  struct Case {
    const char* name;
    std::string_view bytes;
  };
  constexpr Case kCases[] = {
      {"empty", ""},
      {"ascii", "$$$/Viewer/Dialog_17/Button_Label_3=Open"},
      {"mixed", "k=Fen\xC3\xAAtre \xE6\x96\x87\xE6\x9B\xB8 ok"},
      {"nonAsciiAtBothEnds", "\xC3\xA9t\xC3\xA9"},
      {"pair", "a\xF0\x9F\x98\x80z"},
      {"byteOrderMark", "\xEF\xBB\xBFk=v"},
      {"sequenceCutByAscii", "ab\xC3z"},
      {"sequenceCutByTheEnd", "ab\xE6\x96"},
      {"loneContinuation", "a\x80"},
      {"overlong", "a\xC0\xAF"},
      {"encodedSurrogate", "a\xED\xA0\x80"},
      {"aboveTheLastCodePoint", "a\xF4\x90\x80\x80"},
      {"badThenGood", "\xFF\xC3\xA9"},
      {"controlBytes", std::string_view("\x01\x7F\r", 3)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::u16string> expected = platform::Utf8ToUtf16(c.bytes, platform::Utf8Mode::kStrict);
    std::u16string units = u"left over from an earlier, longer line";
    const bool decoded = DecodeUtf8Strict(c.bytes, units);
    ASSERT_EQ(decoded, expected.has_value());
    if (decoded) {
      EXPECT_EQ(units, *expected);
    }
  }
}

TEST(TextLineCodec, EncodesLikeTheWholeStringCodec) {
  struct Case {
    const char* name;
    std::u16string_view units;
  };
  constexpr Case kCases[] = {
      {"empty", u""},
      {"ascii", u"/Viewer/Dialog_17/Button_Label_3"},
      {"mixed", u"k\u00E9y \u4E2D-"},
      {"pair", u"a\U0001F600z"},
      {"loneHighBeforeAscii", u"a\xD800z"},
      {"loneLowAtTheEnd", u"a\xDC00"},
      {"reversedPair", u"\xDC00\xD800"},
      {"threeByteUnitsOnly", u"\u6587\u66F8\uFFFF"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string expected = platform::Utf16ToUtf8(c.units, platform::Utf8Mode::kReplace).value();
    std::string out(c.units.size() * kMostUtf8BytesPerUnit, '\0');
    out.resize(EncodeUtf8Replacing(c.units, out.data()));
    EXPECT_EQ(out, expected);
  }
}

}  // namespace
}  // namespace quillon_private
