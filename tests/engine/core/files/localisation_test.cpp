/*
 * Builds small spreadsheet archives with minizip and checks how they become a table of translated
 * texts. Rows turn into XML, the XML into a zip, and the zip's bytes go either straight to
 * ParseLocalisationSpreadsheet or into a data folder, where GetLocalisation and Translate find
 * them. The later tests add a translation.ini and a game.ini to see when the older text source is
 * asked. The language, the singletons and the ini cache are shared by the whole process, so tests
 * that touch them reset all three at the end.
 */
#include "engine/core/files/localisation.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "engine/core/files/language.h"
#include "engine/core/files/memory_zip.h"
#include "support/test_support.h"

namespace {

using Row = std::vector<std::string>;  // "*N|text" repeats a cell N times

// "*3|wide" has its bar at index 2, so the count is "3" and the text "wide"; "*2|" gives two empty
// cells. A longer text that starts with a star must therefore hold a bar, while a lone "*" stays
// plain text. The text goes into the XML unescaped, so it must not contain & or <.
std::string Cell(const std::string& cellText) {
  std::string text = cellText;
  std::string repeat;
  if (cellText.size() > 1 && cellText[0] == '*') {
    const size_t bar = cellText.find('|');
    repeat = " table:number-columns-repeated=\"" + cellText.substr(1, bar - 1) + "\"";
    text = cellText.substr(bar + 1);
  }
  return "<table:table-cell" + repeat + "><text:p>" + text + "</text:p></table:table-cell>";
}

std::string ContentXml(const std::vector<Row>& rows) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
      "xmlns:office=\"o\" xmlns:table=\"t\" xmlns:text=\"x\"><office:body><office:spreadsheet>"
      "<table:table table:name=\"Sheet1\">";
  for (const Row& row : rows) {
    xml += "<table:table-row>";
    for (const std::string& c : row) xml += Cell(c);
    xml += "</table:table-row>";
  }
  return xml + "</table:table></office:spreadsheet></office:body></office:document-content>";
}

// A spreadsheet file as an office suite writes it: a zip with a stored
// mimetype entry and a deflated content.xml.
std::string MakeOds(const std::string& contentXml, const char* entryName = "content.xml") {
  const std::string path = testing_support::MakeTempFolder("ods") + "/book.ods";
  zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  const std::string mimetype = "application/vnd.oasis.opendocument.spreadsheet";
  zipOpenNewFileInZip(zip, "mimetype", nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0);
  zipWriteInFileInZip(zip, mimetype.data(), static_cast<unsigned>(mimetype.size()));
  zipCloseFileInZip(zip);
  zipOpenNewFileInZip(zip, entryName, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6);
  zipWriteInFileInZip(zip, contentXml.data(), static_cast<unsigned>(contentXml.size()));
  zipCloseFileInZip(zip);
  // Closing writes the zip's central directory, so the file can be read back as an archive only
  // after this.
  zipClose(zip, nullptr);
  return testing_support::ReadFile(path);
}

// A failed parse is recorded without stopping, so the caller still gets the map and its own checks
// run too.
std::unordered_map<std::string, std::u16string> Parse(const std::vector<Row>& rows,
                                                      const std::string& language) {
  const std::string ods = MakeOds(ContentXml(rows));
  std::unordered_map<std::string, std::u16string> texts;
  EXPECT_TRUE(ParseLocalisationSpreadsheet(ods.data(), ods.size(), language, texts));
  return texts;
}

TEST(Localisation, HeaderRowChoosesTheColumn) {
  const Row data = {"Menu_Title", "note", "Play", "Spielen"};
  const struct {
    Row header;
    const char* language;
    const char16_t* text;
  } cases[] = {
      {{"key", "comment", "en", "de"}, "DE", u"Spielen"},  // case ignored
      {{"key", "comment", "en", "de"}, "fr", u"Play"},     // falls back to en
      {{"key", "comment", "xx", "yy"}, "fr", u""},         // column 0: empty texts
      {{"key", "en", "de", "fr"}, "en", u""},              // column 1 is never read
      {{"de", "comment", "en", "x"}, "de", u""},           // a match at 0 ends the walk: no column
  };
  for (const auto& c : cases) {
    auto texts = Parse({c.header, data}, c.language);
    // Checked before the lookup below, because operator[] would add a missing key with an empty
    // text and the cases that expect u"" would pass wrongly.
    ASSERT_EQ(texts.count("MENU_TITLE"), 1u) << c.language;
    EXPECT_EQ(texts["MENU_TITLE"], c.text) << c.language;
  }
}

// The "de" texts are in column 3. In the Repeat row the key is column 0 and the empty cell fills 1
// and 2, which puts "Drei" at 3; counted as one cell, it would land at 2 and be lost. The wide key
// fills 0 to 2 in the same way, so "ignored" is that row's text.
TEST(Localisation, RepeatedCellsKeysAndFirstRowWins) {
  auto texts = Parse({{"key", "comment", "xx", "de"},
                      {"Repeat", "*2|", "Drei"},  // spans columns 1 and 2
                      {"twice", "c", "x", "first"},
                      {"TWICE", "c", "x", "second"},
                      {"empty", "c", "x", "*1|"},
                      {"*3|wide", "ignored"},  // key cell spanning 0..2
                      {"", "c", "x", "no key"}},
                     "de");
  EXPECT_EQ(texts["REPEAT"], u"Drei");
  EXPECT_EQ(texts["TWICE"], u"first");
  EXPECT_EQ(texts["EMPTY"], u"");
  EXPECT_EQ(texts["WIDE"], u"ignored");
  EXPECT_EQ(texts.count(""), 0u);
}

TEST(Localisation, DamagedSpreadsheetsFailCleanly) {
  const std::string good = MakeOds(ContentXml({{"key", "c", "en"}, {"a", "b", "c"}}));
  std::vector<std::string> bad = {
      "",
      "not a zip at all",
      good.substr(0, good.size() / 2),                // truncated
      MakeOds(ContentXml({{"key"}}), "other.xml"),    // no content.xml
      MakeOds("<office:document-content><unclosed"),  // bad XML
  };
  std::string flipped = good;
  flipped[flipped.size() / 3] ^= 0x55;  // damaged deflate data or CRC
  bad.push_back(flipped);
  for (const std::string& bytes : bad) {
    // A new map for each input, so that the emptiness check shows a failed parse leaves no partial
    // texts behind.
    std::unordered_map<std::string, std::u16string> texts;
    EXPECT_FALSE(ParseLocalisationSpreadsheet(bytes.data(), bytes.size(), "en", texts));
    EXPECT_TRUE(texts.empty());
  }
  std::string out;
  // The undamaged archive is read by entry name as well, here through its stored entry rather than
  // the deflated one.
  EXPECT_TRUE(ReadZipEntryFromMemory(good.data(), good.size(), "mimetype", out));
  EXPECT_EQ(out, "application/vnd.oasis.opendocument.spreadsheet");
}

TEST(Localisation, LoadsFromDataFolderAndFollowsTheLanguage) {
  testing_support::ScopedWorkingFolder work("loc");
  const std::string& root = work.Path();
  testing_support::WriteFile(
      root + "/data/localization.ods",
      MakeOds(ContentXml({{"key", "c", "en", "de"}, {"#play", "c", "Play", "Spielen"}})));
  SetLanguage("de");
  // The pointer is used again after the switch to English, so a language change has to keep this
  // object and replace its texts.
  cLocalisation* loc = GetLocalisation();
  // Copied into a string to compare contents, since EXPECT_STREQ does not take char16_t text.
  EXPECT_EQ(std::u16string(loc->GetTextW("#PLAY", u"?")), u"Spielen");
  SetLanguage("en");
  EXPECT_STREQ(loc->GetText("#play", "?"), "Play");
  EXPECT_STREQ(loc->GetText("#missing", "default"), "default");
  EXPECT_STREQ(Translate("#missing", "fallback"), "fallback");

  // GetText hands out four buffers in turn: the fifth call reuses the first.
  const char* first = loc->GetText("#play", nullptr);
  for (int i = 0; i < 3; ++i) loc->GetText("#play", nullptr);
  // EXPECT_EQ on two char pointers compares addresses, which is what matters here: the text would
  // be the same in any of the buffers.
  EXPECT_EQ(loc->GetText("#play", nullptr), first);
  // The language and what was read of this folder go with it.
  DestroyAllSingletons();
  ResetLanguage();
  ClearIniCache();
}

}  // namespace

namespace {

// The working folder is a member, so it is in place before SetUp writes into it and goes only
// after TearDown has destroyed the singletons.
class LegacyTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = work_.Path();
    testing_support::WriteFile(
        root_ + "/data/localization.ods",
        MakeOds(ContentXml({{"key", "c", "en"}, {"#in_table", "c", "From table"}})));
    // Each key tests one rule: #old_key is only here, #in_table is also in the spreadsheet with
    // another text so the source can be told apart, and #comic comes after a section header.
    testing_support::WriteFile(root_ + "/data/translation.ini",
                               "#old_key=Old text\r\n#in_table=Shadowed\r\n[Comics]\r\n"
                               "#comic=Not before a section\r\n");
  }
  void TearDown() override {
    DestroyAllSingletons();
    ResetLanguage();
    ClearIniCache();
  }
  testing_support::ScopedWorkingFolder work_{"legacy"};
  std::string root_;
};

TEST_F(LegacyTest, TranslationIniServesWhatTheSpreadsheetLacks) {
  testing_support::WriteFile(root_ + "/game.ini", "[engine]\r\nLegacyTranslation=1\r\n");
  // Must follow the writing of game.ini: setting a language makes the localisation, which reads
  // that file into the cache.
  SetLanguage("en");
  EXPECT_STREQ(Translate("#in_table", "?"), "From table");
  EXPECT_STREQ(Translate("#old_key", "?"), "Old text");
  EXPECT_EQ(std::u16string(TranslateW("#old_key", u"?")), u"Old text");
  EXPECT_STREQ(Translate("#comic", "default"), "default");  // only keys before any section
  // Ini values that begin with "#" are shown through the localisation.
  testing_support::WriteFile(root_ + "/data/menu.ini", "[Main]\r\ntext=#in_table\r\n");
  EXPECT_EQ(std::u16string(GetIniText("data/menu.ini", "Main", "text", u"")), u"From table");
}

// The files differ from the test above only in the setting, so #old_key is still in
// translation.ini and the default shows that it was not consulted.
TEST_F(LegacyTest, DisabledLegacyLookupGivesTheDefault) {
  testing_support::WriteFile(root_ + "/game.ini", "[engine]\r\nLegacyTranslation=0\r\n");
  SetLanguage("en");
  EXPECT_STREQ(Translate("#old_key", "default"), "default");
  EXPECT_FALSE(IsLegacyTranslationEnabled());
}

}  // namespace
