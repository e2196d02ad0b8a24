// The reply builder: the entries it writes, and its byte bound (a reply that fits is kept whole,
// one byte more ends the request).
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "dictionary/GlossanDictionary.h"
#include "service/Lingora.h"
#include "service/RequestDispatch.h"
#include "service/XmlDocumentHelper.h"

namespace lingora {
namespace {

// A found key's entry holds its key text as markup, escaped once more in toLocalize, and its value
// escaped as text; a lone surrogate stays in toLocalize while its lookup takes U+FFFD.
TEST(TranslateDocument, WritesFoundKeysUnderTheTemplateWithTheirMarkupEscapedAgain) {
  std::istringstream file("Tom &amp; Jerry=<T&J>\n\xEF\xBF\xBD" "=lone\n");
  quillon::GlossanDictionary dictionary;
  dictionary.Load(&file);
  XmlDocumentHelper request;
  request.LoadDocument(u"<localize><localizeData><data>Tom &amp; Jerry</data><data>missing</data>"
                       u"<data>\xD800</data></localizeData></localize>");
  std::u16string reply;
  Lingora::TranslateDocument(&dictionary, request, reply, kMaxReplyBytes);
  EXPECT_EQ(reply,
            u"<?xml version=\"1.0\"?><localizedData>"
            u"<data toLocalize=\"Tom &amp;amp; Jerry\">&lt;T&amp;J&gt;</data>"
            u"<data toLocalize=\"\xD800\">lone</data>"
            u"</localizedData>");
}

struct BoundCase {
  const char* name;
  std::u16string_view data;  // the data elements of the request
};

// Each case stresses a part of the count: the references that keys and values take in the reply,
// characters of two or three UTF-8 bytes, a pair and a lone surrogate, nested keys.
constexpr BoundCase kBoundCases[] = {
    {"NoEntries", u""},
    {"StoredValue", u"<data>$$$/a</data><data>$$$/missing</data>"},
    {"References", u"<data>x &amp; \"y\" &lt; z=v &amp; \"w\" &gt;</data><data>$$$/b</data>"},
    {"NotAscii",
     u"<data>caf\u00E9 \U0001F600=\u00FC\U0001F600</data><data>lone&#xD800;=&#xDC00;</data>"},
    {"Nested", u"<data><localize><localizeData><data>k=v</data></localizeData></localize></data>"},
};

void PrintTo(const BoundCase& test, std::ostream* out) { *out << test.name; }

class ReplyBound : public testing::TestWithParam<BoundCase> {
 protected:
  void SetUp() override {
    std::istringstream file("$$$/a=one\n$$$/b=<x> & \"y\"\n");
    dictionary.Load(&file);
    request.LoadDocument(u"<localize><localizeData>" + std::u16string(GetParam().data) +
                         u"</localizeData></localize>");
  }

  std::u16string Translate(std::size_t maxReplyBytes) {
    std::u16string reply = u"unchanged";
    Lingora::TranslateDocument(&dictionary, request, reply, maxReplyBytes);
    return reply;
  }

  quillon::GlossanDictionary dictionary;
  XmlDocumentHelper request;
};

TEST_P(ReplyBound, ReplyOfExactlyTheBoundIsKeptAndOneByteLessEndsTheRequest) {
  const std::u16string whole = Translate(kMaxReplyBytes);
  const std::size_t bytes = (whole.size() + 1) * sizeof(char16_t);
  EXPECT_EQ(Translate(bytes), whole);
  EXPECT_EQ(Translate(bytes + 1), whole);
  std::u16string reply = u"unchanged";
  EXPECT_THROW(Lingora::TranslateDocument(&dictionary, request, reply, bytes - 1), ReplyTooLarge);
  EXPECT_EQ(reply, u"unchanged");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplyBound, testing::ValuesIn(kBoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lingora
