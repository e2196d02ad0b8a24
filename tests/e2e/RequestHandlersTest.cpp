// How the two methods read their payloads: which elements, which match, and which text of it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/ServiceFixture.h"
#include "tests/support/Utf16.h"

namespace lingora::test {
namespace {

using LogLines = std::vector<std::pair<int, std::u16string>>;

class RequestHandlers : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    WriteDictionary("en_US", "$$$/Who=english\n");
    WriteDictionary("fr_FR", "$$$/Who=french\n");
    WriteDictionary("de_DE", "$$$/Who=german\n");
  }
  std::u16string PathElement() { return u"<path>" + host::EscapeXml(Folder()) + u"</path>"; }
};

TEST_F(RequestHandlers, PayloadsThatNameNoAppletAreAnsweredWithoutLookingFurther) {
  const std::u16string payloads[] = {
      u"",
      u"not xml at all",
      u"<other><appletID>Viewer_2</appletID></other>",
      u"<localize><appletID>   </appletID><appletVersion>1</appletVersion></localize>",
      u"<localize><appletID><b>Viewer_2</b></appletID><appletVersion>1</appletVersion></localize>",
  };
  for (const std::u16string& payload : payloads) {
    SCOPED_TRACE(Utf8(payload));
    EXPECT_EQ(Send(u"LocalizeData", payload).text, u"");
    EXPECT_EQ(TakeLog(), (LogLines{{10, u"Inside LocalizeData"}}));
    EXPECT_EQ(Send(u"GetLocaleForApplet", payload).text, u"en_US");
    EXPECT_EQ(TakeLog(), (LogLines{{30, u"Inside GetLocaleForApplet"}}));
  }
}

TEST_F(RequestHandlers, GetLocaleForAppletNeedsTheVersionAndIgnoresTheLocale) {
  SetPreference("fr_FR");
  EXPECT_EQ(Send(u"GetLocaleForApplet", u"<localize><appletID>Viewer_2</appletID>" + PathElement() +
                                            u"</localize>").text,
            u"en_US");
  EXPECT_EQ(Send(u"GetLocaleForApplet", u"<localize><appletID>Viewer_2</appletID><appletVersion>1"
                                        u"</appletVersion><locale>de_DE</locale>" + PathElement() +
                                            u"</localize>").text,
            u"fr_FR");
}

TEST_F(RequestHandlers, LocalizeDataIsServedWithoutVersion) {
  const std::u16string reply =
      Send(u"LocalizeData", u"<localize><appletID>Viewer_2</appletID><locale>fr_FR</locale>" + PathElement() +
                                u"<localizeData><data>$$$/Who</data></localizeData></localize>").text;
  EXPECT_EQ(reply, u"<?xml version=\"1.0\"?><localizedData><data toLocalize=\"$$$/Who\">french</data>"
                   u"</localizedData>");
}

TEST_F(RequestHandlers, EachElementIsTheFirstMatchAtAnyDepth) {
  SetPreference("de_DE");
  // The ID comes from the first localize element, the version and path from the second.
  const std::u16string payload = u"<root><x><localize><appletID>Viewer_2</appletID></localize></x>"
                                 u"<localize><appletID>Ignored_1</appletID><appletVersion>1</appletVersion>" +
                                 PathElement() + u"</localize></root>";
  EXPECT_EQ(Send(u"GetLocaleForApplet", payload).text, u"de_DE");
}

// The applet key is built from the ID exactly as read: equal texts share the cached locale, a
// different text (blanks kept) gets a choice of its own.
TEST_F(RequestHandlers, AppletIdIsTheDecodedTextWithBlanksKept) {
  const auto locale = [&](const std::u16string& idElement) {
    return Send(u"GetLocaleForApplet", u"<localize><appletID>" + idElement +
                                           u"</appletID><appletVersion>1</appletVersion>" + PathElement() +
                                           u"</localize>").text;
  };
  SetPreference("fr_FR");
  EXPECT_EQ(locale(u"A&amp;B_1"), u"fr_FR");
  SetPreference("de_DE");
  EXPECT_EQ(locale(u"<![CDATA[A&B_1]]>"), u"fr_FR");
  EXPECT_EQ(locale(u"A&#38;B_1"), u"fr_FR");
  EXPECT_EQ(locale(u" A&amp;B_1 "), u"de_DE");
}

}  // namespace
}  // namespace lingora::test
