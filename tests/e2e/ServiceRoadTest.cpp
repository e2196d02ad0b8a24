// "LocalizeData" and "GetLocaleForApplet" end to end: folders, locale choice, fallbacks with their log
// lines, the caches, and the exact reply text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/dictionary/DictionaryFileWriter.h"
#include "tests/dictionary/Format2Writer.h"
#include "tests/e2e/ServiceFixture.h"
#include "tests/support/Utf16.h"

namespace lingora::test {
namespace {

using LogLines = std::vector<std::pair<int, std::u16string>>;

constexpr char16_t kDeclaration[] = u"<?xml version=\"1.0\"?>";
constexpr char16_t kEmptyReply[] = u"<?xml version=\"1.0\"?><localizedData/>";

std::u16string ReplyOf(const std::u16string& entries) {
  return kDeclaration + (u"<localizedData>" + entries + u"</localizedData>");
}
std::u16string Entry(const std::u16string& key, const std::u16string& value) {
  return u"<data toLocalize=\"" + key + u"\">" + value + u"</data>";
}

// Three locales that each say who they are.
class ServiceRoad : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    WriteDictionary("en_US", "$$$/Who=english\n");
    WriteDictionary("de_DE", "$$$/Who=deutsch\n");
    WriteDictionary("fr_FR", "$$$/Who=fran\xC3\xA7" "ais\n");
  }

  std::u16string Who(const std::u16string& locale) {
    return Localize(locale, {u"$$$/Who"}).text;
  }
  std::u16string PathLine(const std::u16string& locale) {
    return u"Dictionary Path: " + Folder() + u"/" + locale + u"/stringTable.glsd";
  }
  // The log of a request whose own locale has no file, up to the fallbacks' own lines.
  LogLines MissingLocaleLog(const std::u16string& locale, const LogLines& rest) {
    LogLines lines{{10, u"Inside LocalizeData"},
                   {30, PathLine(locale)},
                   {50, u"Error finding locale language dictionary file. Defaulting to english."},
                   {50, u"Searching for en_US locale dictionary."}};
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
  }
  // The request is served from the dictionary cache: no file is looked for, none is read.
  void ExpectServedFromCache(const std::u16string& locale, const std::u16string& who) {
    EXPECT_EQ(Who(locale), ReplyOf(Entry(u"$$$/Who", who)));
    EXPECT_EQ(TakeLog(), (LogLines{{10, u"Inside LocalizeData"}}));
  }
};

TEST_F(ServiceRoad, ChosenLocaleFollowsThePreferenceAndNamedLocaleIsTakenAsGiven) {
  SetPreference("de-DE;fr_FR");
  EXPECT_EQ(LocaleForApplet(), u"de_DE");
  EXPECT_EQ(Who(u""), ReplyOf(Entry(u"$$$/Who", u"deutsch")));
  EXPECT_EQ(Who(u"fr_FR"), ReplyOf(Entry(u"$$$/Who", u"français")));

  // A preference matching nothing falls back to en_US; the applet's answer stays cached meanwhile.
  SetPreference("ja_JP");
  EXPECT_EQ(LocaleForApplet(), u"de_DE");
  EXPECT_EQ(LocaleForApplet(u"Other_1"), u"en_US");
}

TEST_F(ServiceRoad, NamedLocaleFoundLogsItsPathAndSuccess) {
  EXPECT_EQ(Who(u"fr_FR"), ReplyOf(Entry(u"$$$/Who", u"français")));
  EXPECT_EQ(TakeLog(), (LogLines{{10, u"Inside LocalizeData"},
                                 {30, PathLine(u"fr_FR")},
                                 {30, u"Dictionary reading successful."}}));
  // Served from the cache: nothing is looked for on disk again.
  std::filesystem::remove(dictionaries.Path() / "Dictionary/fr_FR/stringTable.glsd");
  EXPECT_EQ(Who(u"fr_FR"), ReplyOf(Entry(u"$$$/Who", u"français")));
  EXPECT_EQ(TakeLog(), (LogLines{{10, u"Inside LocalizeData"}}));
}

TEST_F(ServiceRoad, MissingNamedLocaleFallsBackToTheBestAndIsCachedUnderTheNamedOne) {
  SetPreference("de_DE");
  EXPECT_EQ(Who(u"it_IT"), ReplyOf(Entry(u"$$$/Who", u"deutsch")));
  EXPECT_EQ(TakeLog(),
            MissingLocaleLog(u"it_IT", {{30, u"Dictionary reading successful."}}));
  // it_IT keeps answering from the dictionary read for it, even once the preference changes.
  SetPreference("fr_FR");
  EXPECT_EQ(Who(u"it_IT"), ReplyOf(Entry(u"$$$/Who", u"deutsch")));
  // The applet's own choice was never touched by that fallback.
  EXPECT_EQ(LocaleForApplet(), u"fr_FR");
}

// The loading lines, alone among the service's lines, name the module "Lingora".
TEST_F(ServiceRoad, LoadingLinesNameTheirModule) {
  SetPreference("de_DE");
  Who(u"it_IT");
  ASSERT_EQ(host::CapturedLog().size(), 5u);
  for (const host::LogRecord& line : host::CapturedLog()) {
    SCOPED_TRACE(Utf8(line.message));
    EXPECT_EQ(line.component, u"Lingora");
    EXPECT_EQ(line.module, line.message == u"Inside LocalizeData" ? u"" : u"Lingora");
    EXPECT_EQ(line.reserved1, u"");
    EXPECT_EQ(line.reserved2, u"");
  }
}

TEST_F(ServiceRoad, MissingBestLocaleFallsBackToEnglish) {
  SetPreference("de_DE");
  std::filesystem::remove_all(dictionaries.Path() / "Dictionary/de_DE");
  dictionaries.MakeFolder("Dictionary/de_DE");  // listed, so it wins, but holds no file
  EXPECT_EQ(Who(u"it_IT"), ReplyOf(Entry(u"$$$/Who", u"english")));
  EXPECT_EQ(TakeLog(),
            MissingLocaleLog(u"it_IT", {{50, u"Error finding best Locale dictionary file."},
                                        {30, u"Dictionary reading successful."}}));
  // The English dictionary is cached under it_IT's key, not under en_US's.
  std::filesystem::remove(dictionaries.Path() / "Dictionary/en_US/stringTable.glsd");
  ExpectServedFromCache(u"it_IT", u"english");
}

// A failed request leaves its best locale cached under its dictionary key: the next request for
// that locale tries the same one, whatever the folder holds by then.
TEST_F(ServiceRoad, BestLocaleOfAFailedRequestIsCachedUnderItsDictionaryKey) {
  SetPreference("de_DE;fr_FR");
  std::filesystem::remove_all(dictionaries.Path() / "Dictionary/en_US");
  std::filesystem::remove_all(dictionaries.Path() / "Dictionary/fr_FR");
  std::filesystem::remove(dictionaries.Path() / "Dictionary/de_DE/stringTable.glsd");
  EXPECT_EQ(Who(u"it_IT"), u"");
  EXPECT_EQ(TakeLog(),
            MissingLocaleLog(u"it_IT", {{50, u"Error finding best Locale dictionary file."},
                                        {50, u"Error finding english dictionary file."}}));

  // fr_FR would be the best now, as a locale not asked for before shows; it_IT keeps de_DE.
  std::filesystem::remove_all(dictionaries.Path() / "Dictionary/de_DE");
  WriteDictionary("fr_FR", "$$$/Who=fran\xC3\xA7" "ais\n");
  WriteDictionary("en_US", "$$$/Who=english\n");
  EXPECT_EQ(Who(u"it_IT"), ReplyOf(Entry(u"$$$/Who", u"english")));
  EXPECT_EQ(TakeLog(),
            MissingLocaleLog(u"it_IT", {{50, u"Error finding best Locale dictionary file."},
                                        {30, u"Dictionary reading successful."}}));
  EXPECT_EQ(Who(u"es_ES"), ReplyOf(Entry(u"$$$/Who", u"français")));
}

TEST_F(ServiceRoad, ChosenLocaleWithoutFileGoesStraightToEnglish) {
  SetPreference("de_DE");
  std::filesystem::remove(dictionaries.Path() / "Dictionary/de_DE/stringTable.glsd");
  EXPECT_EQ(Who(u""), ReplyOf(Entry(u"$$$/Who", u"english")));
  EXPECT_EQ(TakeLog(),
            MissingLocaleLog(u"de_DE", {{30, u"Dictionary reading successful."}}));
  std::filesystem::remove(dictionaries.Path() / "Dictionary/en_US/stringTable.glsd");
  ExpectServedFromCache(u"", u"english");
}

TEST_F(ServiceRoad, NoFileAtAllFailsEveryTimeUntilOneAppears) {
  std::filesystem::remove_all(dictionaries.Path() / "Dictionary");
  const LogLines failure = MissingLocaleLog(u"en_US", {{50, u"Error finding best Locale dictionary file."},
                                                       {50, u"Error finding english dictionary file."}});
  EXPECT_EQ(Who(u"en_US"), u"");
  EXPECT_EQ(TakeLog(), failure);
  EXPECT_EQ(Who(u"en_US"), u"");  // a failed load is not cached: tried again, logged again
  EXPECT_EQ(TakeLog(), failure);

  WriteDictionary("en_US", "$$$/Who=english\n");
  EXPECT_EQ(Who(u"en_US"), ReplyOf(Entry(u"$$$/Who", u"english")));
}

TEST_F(ServiceRoad, MissingFolderAnswersEnglishUntilFinalize) {
  SetPreference("fr_FR");
  std::filesystem::rename(dictionaries.Path() / "Dictionary", dictionaries.Path() / "Hidden");
  EXPECT_EQ(LocaleForApplet(), u"en_US");
  std::filesystem::rename(dictionaries.Path() / "Hidden", dictionaries.Path() / "Dictionary");
  EXPECT_EQ(LocaleForApplet(), u"en_US");
  library->finalize();
  EXPECT_EQ(LocaleForApplet(), u"fr_FR");
}

TEST_F(ServiceRoad, FinalizeDropsTheLoadedDictionaries) {
  EXPECT_EQ(Who(u"fr_FR"), ReplyOf(Entry(u"$$$/Who", u"français")));
  WriteDictionary("fr_FR", "$$$/Who=nouveau\n");
  EXPECT_EQ(Who(u"fr_FR"), ReplyOf(Entry(u"$$$/Who", u"français")));
  library->finalize();
  TakeLog();
  EXPECT_EQ(Who(u"fr_FR"), ReplyOf(Entry(u"$$$/Who", u"nouveau")));
  EXPECT_EQ(TakeLog(), (LogLines{{10, u"Inside LocalizeData"},
                                 {30, PathLine(u"fr_FR")},
                                 {30, u"Dictionary reading successful."}}));
}

TEST_F(ServiceRoad, AFolderNamedLikeTheFileCountsAsPresentButCannotBeOpened) {
  std::filesystem::remove(dictionaries.Path() / "Dictionary/fr_FR/stringTable.glsd");
  dictionaries.MakeFolder("Dictionary/fr_FR/stringTable.glsd");
  EXPECT_EQ(Who(u"fr_FR"), u"");
  EXPECT_EQ(TakeLog(), (LogLines{{10, u"Inside LocalizeData"},
                                 {30, PathLine(u"fr_FR")},
                                 {50, u"Error opening locale language dictionary file."}}));
}

TEST_F(ServiceRoad, LocalesDifferingInCaseAreTwoDictionaries) {
  EXPECT_EQ(Who(u"fr_FR"), ReplyOf(Entry(u"$$$/Who", u"français")));
  TakeLog();
  Who(u"FR_fr");  // whatever the file system finds, it is a second load
  const LogLines log = TakeLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[1], (std::pair<int, std::u16string>{30, PathLine(u"FR_fr")}));
}

// Texts of requests that would make a path leave the dictionary folder count as missing.
TEST_F(ServiceRoad, LocalesThatAreNotOneFolderNameCountAsMissing) {
  WriteDictionary("../escape", "$$$/Who=outside\n");
  for (const std::u16string locale : {u"../escape", u"..", u".", u"fr_FR/..\\x"}) {
    EXPECT_EQ(Who(locale), ReplyOf(Entry(u"$$$/Who", u"english"))) << Utf8(locale);
  }
}

TEST_F(ServiceRoad, AppletIdPrefixThatIsNotOneFolderNameFindsNothing) {
  // Without a path the folder is the host's folder + "/../" + the ID's prefix: "../" must not climb.
  // A dictionary folder the user would choose stands where each ID leads, and must stay unread.
  SetPreference("fr_FR");
  const std::filesystem::path hostFolder =
      std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::pair<std::u16string, std::string> cases[] = {
      {u"../Viewer_2", "../Viewer"}, {u".._2", ".."}, {u"._2", "."},
      {u"a/b_2", "a/b"},             {u"a\\b_2", "a\\b"}};
  for (const auto& [appletId, prefix] : cases) {
    SCOPED_TRACE(prefix);
    const TempFolder planted(hostFolder / ".." / prefix / "resources/Dictionary");
    planted.Write("fr_FR/stringTable.glsd", "$$$/Who=planted\n");
    planted.Write("en_US/stringTable.glsd", "$$$/Who=planted\n");
    host::Reply reply = Send(u"LocalizeData", host::LocalizePayload(appletId, u"1", u"", u"", {u"$$$/Who"}));
    EXPECT_EQ(reply.text, u"");
    EXPECT_EQ(Send(u"GetLocaleForApplet", host::LocalePayload(appletId, u"1", u"")).text, u"en_US");
  }
}

// The reply's exact text for the key forms a payload can hold.
class ReplyText : public ServiceTest {
 protected:
  // The data elements of one request, and the entries its reply must hold (none: the empty list).
  struct ReplyCase {
    std::u16string data;
    std::u16string reply;
  };
  template <std::size_t N>
  void ExpectReplies(const ReplyCase (&cases)[N]) {
    for (const ReplyCase& test : cases) {
      const std::u16string expected = test.reply.empty() ? kEmptyReply : ReplyOf(test.reply);
      // Compared as UTF-8 so that a failure prints readably.
      EXPECT_EQ(Utf8(LocalizeRaw(test.data)), Utf8(expected)) << Utf8(test.data);
    }
  }
  std::u16string LocalizeRaw(const std::u16string& dataElements) {
    return Send(u"LocalizeData", u"<localize><appletID>Viewer_2</appletID><appletVersion>3.1"
                                 u"</appletVersion><locale>en_US</locale><path>" + host::EscapeXml(Folder()) +
                                     u"</path><localizeData>" + dataElements + u"</localizeData></localize>")
        .text;
  }
};

TEST_F(ReplyText, KeyTextIsTheFirstChildAsMarkupEscapedOnceMore) {
  WriteDictionary("en_US",
                  "$$$/A&amp;B=amp\n"
                  "$$$/x&lt;y=lt\n"
                  "<![CDATA[$$$/cdata]]>=cdata\n"
                  "<b>bold</b>=markup\n"
                  " spaced =blank\n"
                  "$$$/head=head\n");
  const ReplyCase cases[] = {
      {u"<data>$$$/A&amp;B</data>", Entry(u"$$$/A&amp;amp;B", u"amp")},
      {u"<data>$$$/A&#38;B</data>", Entry(u"$$$/A&amp;amp;B", u"amp")},
      {u"<data>$$$/x&lt;y</data>", Entry(u"$$$/x&amp;lt;y", u"lt")},
      // Quotes cannot be stored in a text dictionary's key: a default text shows them instead.
      {u"<data>$$$/say \"hi\"=quote</data>", Entry(u"$$$/say &quot;hi&quot;=quote", u"quote")},
      {u"<data><![CDATA[$$$/cdata]]></data>", Entry(u"&lt;![CDATA[$$$/cdata]]>", u"cdata")},
      {u"<data><b>bold</b></data>", Entry(u"&lt;b>bold&lt;/b>", u"markup")},
      // Markup with an attribute holds "=": its key is "<b id", and the rest is its default text.
      {u"<data><b id=\"1\">x</b></data>", Entry(u"&lt;b id=&quot;1&quot;>x&lt;/b>", u"\"1\"&gt;x&lt;/b&gt;")},
      {u"<data> spaced </data>", Entry(u" spaced ", u"blank")},
      {u"<data>$$$/head<i>tail</i></data>", Entry(u"$$$/head", u"head")},
      {u"<data></data><data>   </data><data><!-- c --></data><data>$$$/none</data>", u""},
  };
  ExpectReplies(cases);
}

TEST_F(ReplyText, EntriesKeepRequestOrderWithDuplicatesAndValuesAreEscaped) {
  WriteDictionary("en_US", "$$$/a=one\n$$$/b=x & y < z > w\n$$$/c=tab\\tnew\\nline\n");
  EXPECT_EQ(LocalizeRaw(u"<data>$$$/b</data><data>$$$/a</data><data>$$$/b</data>"),
            ReplyOf(Entry(u"$$$/b", u"x &amp; y &lt; z &gt; w") + Entry(u"$$$/a", u"one") +
                    Entry(u"$$$/b", u"x &amp; y &lt; z &gt; w")));
  EXPECT_EQ(LocalizeRaw(u"<data>$$$/c</data>"), ReplyOf(Entry(u"$$$/c", u"tab\tnew\nline")));
}

TEST_F(ReplyText, DefaultTextsAreReadAsUtf8) {
  WriteDictionary("en_US", "$$$/a=one\n");
  EXPECT_EQ(LocalizeRaw(u"<data>$$$/missing=Grüße ^Q€^Q</data>"),
            ReplyOf(Entry(u"$$$/missing=Grüße ^Q€^Q", u"Grüße \"€\"")));
}

// A key looked up is the UTF-8 of its key text, whatever the payload made of it: literal text that is
// not ASCII, references to both halves of a pair, a lone surrogate (which the key specification
// carries as U+FFFD while toLocalize keeps it).
TEST_F(ReplyText, KeysThatAreNotAsciiAreLookedUpAsTheirUtf8) {
  WriteDictionary("en_US",
                  "$$$/caf\xC3\xA9=accent\n"
                  "$$$/smile\xF0\x9F\x98\x80=pair\n"
                  "$$$/lone\xEF\xBF\xBD=lone\n");
  const ReplyCase cases[] = {
      {u"<data>$$$/caf\u00E9</data>", Entry(u"$$$/caf\u00E9", u"accent")},
      {u"<data>$$$/caf&#xE9;</data>", Entry(u"$$$/caf\u00E9", u"accent")},
      {u"<data>$$$/smile\xD83D\xDE00</data>", Entry(u"$$$/smile\xD83D\xDE00", u"pair")},
      {u"<data>$$$/smile&#xD83D;&#xDE00;</data>", Entry(u"$$$/smile\xD83D\xDE00", u"pair")},
      {u"<data>$$$/lone\xD800</data>", Entry(u"$$$/lone\xD800", u"lone")},
      {u"<data>$$$/lone&#xD800;</data>", Entry(u"$$$/lone\xD800", u"lone")},
  };
  ExpectReplies(cases);
}

TEST_F(ReplyText, LongValuesAreCutAt1023UnitsNeverInsideASurrogatePair) {
  const std::string ascii(1100, 'a');
  std::string pairAtTheCut(1022, 'b');
  pairAtTheCut += "\xF0\x9F\x98\x80tail";  // U+1F600 takes units 1023 and 1024
  WriteDictionary("en_US", "$$$/long=" + ascii + "\n$$$/pair=" + pairAtTheCut + "\n");
  EXPECT_EQ(LocalizeRaw(u"<data>$$$/long</data>"), ReplyOf(Entry(u"$$$/long", std::u16string(1023, u'a'))));
  EXPECT_EQ(LocalizeRaw(u"<data>$$$/pair</data>"), ReplyOf(Entry(u"$$$/pair", std::u16string(1022, u'b'))));
}

// Binary values are stored as UTF-16, so they can hold lone surrogates: only a pair split by the cut
// loses its first half; a value that fits is never shortened.
TEST_F(ReplyText, OnlyAPairSplitByTheCutLosesItsFirstHalf) {
  const std::u16string head(1022, u'b');
  struct Case {
    std::string key;
    std::u16string value;
    std::u16string reply;
  };
  const Case cases[] = {
      {"/fitsEndingInLoneHigh", head + u'\xD800', head + u'\xD800'},
      {"/cutAtLoneHigh", head + u'\xD800' + u"c", head + u'\xD800'},
      {"/cutInsidePair", head + u"\xD83D\xDE00" + u"c", head},
      {"/cutAfterPair", head.substr(1) + u"\xD83D\xDE00" + u"c", head.substr(1) + u"\xD83D\xDE00"},
  };
  std::vector<quillon_test::BinaryRecord> records;
  for (const Case& test : cases) records.push_back({test.key, quillon_test::Utf16LE(test.value)});
  dictionaries.Write("Dictionary/en_US/stringTable.glsd",
                     quillon_test::Binary10File(quillon_test::GroupByBucket(records)));
  for (const Case& test : cases) {
    const std::u16string key = u"$$$" + Utf16(test.key);
    EXPECT_EQ(LocalizeRaw(u"<data>" + key + u"</data>"), ReplyOf(Entry(key, test.reply))) << test.key;
  }
}

TEST_F(ReplyText, NoDataOrOnlyMissingKeysGiveTheEmptyList) {
  WriteDictionary("en_US", "$$$/a=one\n");
  EXPECT_EQ(LocalizeRaw(u""), kEmptyReply);
  EXPECT_EQ(LocalizeRaw(u"<data>$$$/nothing</data>"), kEmptyReply);
}

}  // namespace
}  // namespace lingora::test

namespace lingora::test {
namespace {

// Every dictionary format the library reads answers the same request with the same reply.
TEST_F(ServiceTest, EveryDictionaryFormatServesTheSameReply) {
  const std::u16string value = u"Grüße 😀 <&>";
  const std::string utf8Value = Utf8(value);
  const std::vector<quillon_test::BinaryRecord> utf16Records{{"/Who", quillon_test::Utf16LE(value)},
                                                             {"/Other", quillon_test::Utf16LE(u"x")}};
  const std::vector<quillon_test::BinaryRecord> utf8Records{{"/Who", utf8Value}, {"/Other", "x"}};
  quillon_test::Format2File format2;
  format2.block.entries = {{"/Other", u"x"}, {"/Who", value}};
  const std::u16string text = u"$$$/Other=x\n$$$/Who=Grüße 😀 <&>\n";

  const std::pair<std::string, std::string> files[] = {
      {"bin10", quillon_test::Binary10File(quillon_test::GroupByBucket(utf16Records), 0)},
      {"bin15", quillon_test::Binary15File(quillon_test::GroupByBucket(utf16Records), 0)},
      {"bin15utf8", quillon_test::Binary15File(quillon_test::GroupByBucket(utf8Records), 1)},
      {"bin2", quillon_test::WriteFormat2File(format2)},
      {"utf8", quillon_test::TextFile(text, quillon_test::TextEncoding::kUtf8, false)},
      {"utf16le", quillon_test::TextFile(text, quillon_test::TextEncoding::kUtf16LE, true)},
      {"utf16be", quillon_test::TextFile(text, quillon_test::TextEncoding::kUtf16BE, true)},
  };
  for (const auto& [locale, bytes] : files) {
    dictionaries.Write("Dictionary/" + locale + "/stringTable.glsd", bytes);
    EXPECT_EQ(Localize(Utf16(locale), {u"$$$/Who"}).text,
              u"<?xml version=\"1.0\"?><localizedData><data toLocalize=\"$$$/Who\">Grüße 😀 &lt;&amp;&gt;"
              u"</data></localizedData>")
        << locale;
  }
}

}  // namespace
}  // namespace lingora::test
