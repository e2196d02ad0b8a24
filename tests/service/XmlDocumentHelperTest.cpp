#include "service/XmlDocumentHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Utf16.h"

namespace lingora {
namespace {

using namespace std::string_view_literals;

constexpr std::u16string_view kUnchanged = u"<unchanged>";

// The UTF-16 of what PrintNode writes for `node`, written over a text that it must replace.
std::u16string Print(pugi::xml_node node) {
  std::string xmlText = "<unchanged>";
  EXPECT_TRUE(XmlDocumentHelper::PrintNode(node, xmlText));
  return XmlDocumentHelper::FromXmlString(xmlText.c_str());
}

// ---------------------------------------------------------------------------------------------
// SelectText: what a request handler reads out of a payload

struct SelectTextCase {
  const char* name;
  std::u16string_view payload;
  std::u16string_view expression;
  std::u16string_view expected;  // kUnchanged: nothing matched
};

// u"\xD800" writes a lone unit; literals are split where a hex escape would swallow a letter.
constexpr SelectTextCase kSelectTextCases[] = {
    {"EmptyPayload", u"", u"//localize/appletID", kUnchanged},
    {"NotXml", u"appletID=abc", u"//localize/appletID", kUnchanged},
    {"MissingElement", u"<localize><locale>fr_FR</locale></localize>", u"//localize/appletID", kUnchanged},
    {"PlainText", u"<localize><appletID>qvh_1</appletID></localize>", u"//localize/appletID", u"qvh_1"},
    {"AnyDepth", u"<a><b><localize><appletID>x</appletID></localize></b></a>", u"//localize/appletID", u"x"},
    {"FirstInDocumentOrder", u"<r><localize><appletID>1</appletID></localize><localize><appletID>2</appletID>"
     u"</localize></r>", u"//localize/appletID", u"1"},
    {"CutAfterCompleteElement", u"<localize><appletID>abc</appletID><appletVer", u"//localize/appletID", u"abc"},
    {"TextAfterNulNotParsed", u"<localize><appletID>a</appletID>\0<locale>fr</locale></localize>"sv,
     u"//localize/locale", kUnchanged},
    {"TextBeforeNulParsed", u"<localize><appletID>a</appletID>\0<locale>fr</locale></localize>"sv,
     u"//localize/appletID", u"a"},
    {"EntityDecoded", u"<a><b>Tom &amp; Jerry &lt;&gt;&quot;&apos;</b></a>", u"//a/b", u"Tom & Jerry <>\"'"},
    {"CharacterReferences", u"<a>&#65;&#x20AC;&#x1F600;</a>", u"/a", u"A\u20AC\xD83D\xDE00"},
    {"ReferenceToLoneSurrogate", u"<a>&#xD800;</a>", u"/a", u"\xD800"},
    {"ReferencesToBothHalvesOfAPair", u"<a>&#xD83D;&#xDE00;</a>", u"/a", u"\xD83D\xDE00"},
    {"BlanksKept", u"<a>  two  words </a>", u"/a", u"  two  words "},
    {"OnlyBlanksIsEmpty", u"<a>  \n\t </a>", u"/a", u""},
    {"EmptyElement", u"<a/>", u"/a", u""},
    {"ChildElementsOnly", u"<a><b>inner</b></a>", u"/a", u""},
    {"TextThenElementReadsFirstText", u"<a>before<b>inner</b>after</a>", u"/a", u"before"},
    {"TextBeforeComment", u"<a>one<!-- note -->two</a>", u"/a", u"one"},
    {"CommentOnlyIsEmpty", u"<a><!-- note --></a>", u"/a", u""},
    {"Cdata", u"<a><![CDATA[x < &amp; y]]></a>", u"/a", u"x < &amp; y"},
    {"CrLfBecomesLf", u"<a>1\r\n2\r3</a>", u"/a", u"1\n2\n3"},
    {"Attribute", u"<a version=\"1.0\"/>", u"/a/@version", u"1.0"},
    {"AttributeWhitespaceBecomesSpaces", u"<a v=\"1\t2\n3\"/>", u"/a/@v", u"1 2 3"},
    {"EmptyAttribute", u"<a v=\"\"/>", u"/a/@v", u""},
    {"TextNodeHasNoChildValue", u"<a>x</a>", u"/a/text()", u""},
    {"ByteOrderMarkSkipped", u"\uFEFF<a>x</a>", u"/a", u"x"},
    {"LoneSurrogatesKept", u"<a v=\"\xDC00\">x\xD800" "y</a>", u"/a", u"x\xD800" "y"},
    {"LoneSurrogateInAttribute", u"<a v=\"\xDC00\">x</a>", u"/a/@v", u"\xDC00"},
    {"OutsideBmpName", u"<\xD83D\xDE00>v</\xD83D\xDE00>", u"/\xD83D\xDE00", u"v"},
};

class SelectTextTest : public testing::TestWithParam<SelectTextCase> {};

TEST_P(SelectTextTest, ReadsTheFirstMatch) {
  const SelectTextCase& c = GetParam();
  XmlDocumentHelper helper;
  helper.LoadDocument(c.payload);
  std::u16string text(kUnchanged);
  helper.SelectText(c.expression, text);
  EXPECT_EQ(text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectTextTest, testing::ValuesIn(kSelectTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// SelectNodes

TEST(SelectNodes, OneEntryPerMatchWithAttributesAsEmptyHandles) {
  XmlDocumentHelper helper;
  helper.LoadDocument(u"<r><d>1</d><x d=\"attr\"/><d>2</d></r>");
  int count = -1;
  const std::vector<pugi::xml_node> nodes = helper.SelectNodes(u"//d | //@d", count);
  ASSERT_EQ(count, 3);
  ASSERT_EQ(nodes.size(), 3u);
  // The union's own order (elements, then the attribute) is kept, not sorted into document order.
  EXPECT_STREQ(nodes[0].child_value(), "1");
  EXPECT_STREQ(nodes[1].child_value(), "2");
  EXPECT_TRUE(nodes[2].empty());
}

TEST(SelectNodes, NothingMatchedGivesAnEmptyListAndZero) {
  for (const std::u16string_view payload : {u""sv, u"not xml"sv, u"<localize/>"sv}) {
    SCOPED_TRACE(test::Utf8(payload));
    XmlDocumentHelper helper;
    helper.LoadDocument(payload);
    int count = 7;
    EXPECT_TRUE(helper.SelectNodes(u"//localize/localizeData/data", count).empty());
    EXPECT_EQ(count, 0);
  }
}

TEST(SelectNodes, DataElementsUnderEveryLocalizeInNodeSetOrder) {
  XmlDocumentHelper helper;
  helper.LoadDocument(
      u"<r><localize><localizeData><data>a</data><data>b</data></localizeData>"
      u"<localizeData><data>c</data></localizeData></localize>"
      u"<x><localize><localizeData><data>d</data></localizeData></localize></x></r>");
  int count = 0;
  const std::vector<pugi::xml_node> nodes = helper.SelectNodes(u"//localize/localizeData/data", count);
  ASSERT_EQ(count, 4);
  std::u16string texts;
  for (const pugi::xml_node node : nodes) texts += XmlDocumentHelper::FromXmlString(node.child_value());
  EXPECT_EQ(texts, u"abcd");
}

TEST(Queries, ExpressionsThatAreNotNodeSetsThrow) {
  XmlDocumentHelper helper;
  helper.LoadDocument(u"<a>x</a>");
  int count = 0;
  std::u16string text;
  for (const std::u16string_view expression : {u"//a["sv, u"1 + 1"sv, u"string(/a)"sv}) {
    SCOPED_TRACE(test::Utf8(expression));
    EXPECT_THROW(helper.SelectNodes(expression, count), pugi::xpath_exception);
    EXPECT_THROW(helper.SelectText(expression, text), pugi::xpath_exception);
  }
}

TEST(LoadDocument, ReplacesWhatTheDocumentHeld) {
  XmlDocumentHelper helper;
  helper.LoadDocument(u"<a>first</a>");
  helper.LoadDocument(u"<b>second</b>");
  std::u16string text(kUnchanged);
  helper.SelectText(u"/a", text);
  EXPECT_EQ(text, kUnchanged);
  helper.SelectText(u"/b", text);
  EXPECT_EQ(text, u"second");
}

// ---------------------------------------------------------------------------------------------
// PrintNode: the serialised form of one node (the reply builder's key text)

struct PrintCase {
  const char* name;
  std::u16string_view payload;
  std::u16string_view expression;  // selects the node to print
  std::u16string_view printed;
};

constexpr PrintCase kPrintCases[] = {
    {"PcdataEscaped", u"<d>a &amp; b &lt;c&gt; \"q\" 'p'</d>", u"/d/text()", u"a &amp; b &lt;c&gt; \"q\" 'p'"},
    {"ReferencesDecodedThenEscaped", u"<d>&#38;&#60;&#x41;</d>", u"/d/text()", u"&amp;&lt;A"},
    {"ControlCharactersAsTwoDigitReferences", u"<d>&#1;&#9;&#10;&#13;&#31;</d>", u"/d/text()",
     u"&#01;\t\n\r&#31;"},
    {"BlanksKept", u"<d> key </d>", u"/d/text()", u" key "},
    {"Cdata", u"<d><![CDATA[a<b]]></d>", u"/d/node()", u"<![CDATA[a<b]]>"},
    {"EmptyElementNoSpace", u"<d><key/></d>", u"/d/key", u"<key/>"},
    {"ElementWithAttributes", u"<d><k a='1' b=\"x&amp;&lt;&gt;&quot;'\"/></d>", u"/d/k",
     u"<k a=\"1\" b=\"x&amp;&lt;>&quot;'\"/>"},
    {"ElementWithContent", u"<d><k>t<i>u</i><e/></k></d>", u"/d/k", u"<k>t<i>u</i><e/></k>"},
    {"NoIndentationOrLineBreaks", u"<d>\n  <k>\n    <i/>\n  </k>\n</d>", u"/d", u"<d><k><i/></k></d>"},
    {"CommentsDropped", u"<d><!-- c --><k/><?pi x?></d>", u"/d", u"<d><k/></d>"},
    {"LoneSurrogatesUnchanged", u"<d a=\"\xDBFF\">\xDC00\xD800</d>", u"/d", u"<d a=\"\xDBFF\">\xDC00\xD800</d>"},
    {"OutsideBmpUnchanged", u"<d>\xD83D\xDE00</d>", u"/d/text()", u"\xD83D\xDE00"},
};

class PrintNodeTest : public testing::TestWithParam<PrintCase> {};

TEST_P(PrintNodeTest, WritesRawEscapedMarkup) {
  const PrintCase& c = GetParam();
  XmlDocumentHelper helper;
  helper.LoadDocument(c.payload);
  int count = 0;
  const std::vector<pugi::xml_node> nodes = helper.SelectNodes(c.expression, count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(Print(nodes[0]), c.printed);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintNodeTest, testing::ValuesIn(kPrintCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintNode, SplitsCdataTerminatorsAcrossTwoSections) {
  XmlDocumentHelper helper;
  pugi::xml_node cdata = helper.Document().append_child(pugi::node_cdata);
  ASSERT_TRUE(cdata.set_value("x]]>y]]>"));
  EXPECT_EQ(Print(cdata), u"<![CDATA[x]]]]><![CDATA[>y]]]]><![CDATA[>]]>");
}

TEST(PrintNode, EmptyNodeLeavesTheTextAndReturnsFalse) {
  std::string printed = "<unchanged>";
  EXPECT_FALSE(XmlDocumentHelper::PrintNode(pugi::xml_node(), printed));
  EXPECT_EQ(printed, "<unchanged>");

  XmlDocumentHelper helper;
  helper.LoadDocument(u"<data/>");
  EXPECT_FALSE(XmlDocumentHelper::PrintNode(helper.Document().first_child().first_child(), printed));
  EXPECT_EQ(printed, "<unchanged>");
}

// ---------------------------------------------------------------------------------------------
// AppendElement and the escaping of values set from UTF-16

TEST(AppendElement, EscapesTextAndAttributeValuesByTheirOwnRules) {
  XmlDocumentHelper helper;
  pugi::xml_node element;
  helper.AppendElement(u"data", u"&<>\"'\t\n\r\x01\x1F" "z", element);
  ASSERT_FALSE(element.empty());
  ASSERT_TRUE(element.append_attribute("toLocalize")
                  .set_value(XmlDocumentHelper::ToXmlString(u"&amp;<>\"'\t\n\r\x01" "z").c_str()));
  EXPECT_EQ(Print(element),
            u"<data toLocalize=\"&amp;amp;&lt;>&quot;'&#09;&#10;&#13;&#01;z\">"
            u"&amp;&lt;&gt;\"'\t\n\r&#01;&#31;z</data>");
}

TEST(AppendElement, EmptyTextStillGetsEndTag) {
  XmlDocumentHelper helper;
  pugi::xml_node element;
  helper.AppendElement(u"data", u"", element);
  EXPECT_EQ(Print(element), u"<data></data>");
}

TEST(AppendElement, TextStopsAtItsFirstNul) {
  XmlDocumentHelper helper;
  pugi::xml_node element;
  helper.AppendElement(u"data", u"ab\0cd"sv, element);
  EXPECT_EQ(Print(element), u"<data>ab</data>");
}

TEST(AppendElement, BuildsSideBySideInTheOutputDocumentOnly) {
  XmlDocumentHelper helper;
  helper.LoadDocument(u"<localizedData></localizedData>");
  pugi::xml_node first;
  pugi::xml_node second;
  helper.AppendElement(u"a", u"1", first);
  helper.AppendElement(u"b", u"\xD800", second);
  ASSERT_EQ(first.parent(), second.parent());
  EXPECT_NE(first.parent(), helper.Document());

  EXPECT_EQ(Print(first.parent()), u"<a>1</a><b>\xD800</b>");

  std::u16string saved;
  helper.SaveDocument(saved);
  EXPECT_EQ(saved, u"<?xml version=\"1.0\"?><localizedData/>");
}

// ---------------------------------------------------------------------------------------------
// SaveDocument

struct SaveCase {
  const char* name;
  std::u16string_view payload;
  std::u16string_view saved;
};

constexpr SaveCase kSaveCases[] = {
    {"EmptyTemplate", u"<localizedData></localizedData>", u"<?xml version=\"1.0\"?><localizedData/>"},
    {"NothingParsed", u"", u"<?xml version=\"1.0\"?>"},
    {"OwnDeclarationDropped", u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>", u"<?xml version=\"1.0\"?><a/>"},
    {"ByteOrderMarkSkipped", u"\uFEFF<a>x</a>", u"<?xml version=\"1.0\"?><a>x</a>"},
    {"CutDocumentKeepsWhatWasBuilt", u"<a><b>1</b><c", u"<?xml version=\"1.0\"?><a><b>1</b><c/></a>"},
    {"LoneSurrogatesRoundTrip", u"<a v=\"\xDC00x\">\xD800</a>", u"<?xml version=\"1.0\"?><a v=\"\xDC00x\">\xD800</a>"},
    {"PairsAndMultibyteText", u"<a v=\"\u00E9\">\U0001F600\u20AC</a>",
     u"<?xml version=\"1.0\"?><a v=\"\u00E9\">\U0001F600\u20AC</a>"},
};

class SaveDocumentTest : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveDocumentTest, WritesDeclarationThenRawDocument) {
  const SaveCase& c = GetParam();
  XmlDocumentHelper helper;
  helper.LoadDocument(c.payload);
  std::u16string saved(kUnchanged);
  helper.SaveDocument(saved);
  EXPECT_EQ(saved, c.saved);
}

// A bound in UTF-16 units: a text of exactly the bound is written, one unit less leaves `text` as
// it was.
TEST_P(SaveDocumentTest, WritesWithinABoundOfUnitsOnly) {
  const SaveCase& c = GetParam();
  XmlDocumentHelper helper;
  helper.LoadDocument(c.payload);
  std::u16string saved(kUnchanged);
  EXPECT_TRUE(helper.SaveDocument(saved, c.saved.size()));
  EXPECT_EQ(saved, c.saved);
  saved = kUnchanged;
  EXPECT_FALSE(helper.SaveDocument(saved, c.saved.size() - 1));
  EXPECT_EQ(saved, kUnchanged);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveDocumentTest, testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The count a reply is bounded by while it is built: never more than the units saving writes, so
// that no reply that fits is refused, and exactly those for what XML itself requires of a text.
TEST(SavedUnitsAtLeast, NeverCountsMoreThanIsWrittenAndExactlyThatForRequiredReferences) {
  const struct {
    std::u16string_view text;
    bool exact;  // false: pugixml may write more than XML requires (">", control characters)
  } cases[] = {
      {u"plain", true},
      {u"Tom & Jerry < Spike", true},
      {u"say \"hi\"", true},
      {u"caf\u00E9 \u20AC \U0001F600 \xD800", true},
      {u"a > b", false},
      {u"tab\tnew\nline", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
    const std::string stored = XmlDocumentHelper::ToXmlString(c.text);
    for (const bool attribute : {true, false}) {
      XmlDocumentHelper helper;
      helper.LoadDocument(u"<a/>");
      pugi::xml_node element = helper.Document().first_child();
      if (attribute) {
        ASSERT_TRUE(element.append_attribute("v").set_value(stored.c_str()));
      } else {
        ASSERT_TRUE(element.text().set(stored.c_str()));
      }
      std::u16string saved;
      helper.SaveDocument(saved);
      // Beside the declaration and `<a v=""/>` or `<a></a>`.
      const std::size_t written = saved.size() - 21 - (attribute ? 9 : 7);
      const std::size_t counted = XmlDocumentHelper::SavedUnitsAtLeast(stored, attribute);
      EXPECT_LE(counted, written) << (attribute ? "attribute" : "text");
      if (c.exact) {
        EXPECT_EQ(counted, written) << (attribute ? "attribute" : "text");
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The crossing itself

TEST(XmlString, CarriesEveryUnitAndStopsAtNul) {
  const struct {
    std::u16string_view text;
    std::string_view stored;
  } cases[] = {
      {u"", ""},
      {u"a\0b"sv, "a"},
      {u"\uFEFF", "\xEF\xBB\xBF"},
      {u"\u00E9\xD83D\xDE00", "\xC3\xA9\xF0\x9F\x98\x80"},
      {u"\xD800" "a\xDFFF", "\xED\xA0\x80" "a\xED\xBF\xBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
    const std::string stored = XmlDocumentHelper::ToXmlString(c.text);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(XmlDocumentHelper::FromXmlString(stored.c_str()), c.text.substr(0, c.text.find(u'\0')));
  }
  EXPECT_EQ(XmlDocumentHelper::FromXmlString(nullptr), u"");
}

}  // namespace
}  // namespace lingora
