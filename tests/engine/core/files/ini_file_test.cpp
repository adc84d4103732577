// The dialect as the data files use it: how lines split into keys and values,
// section headers, encodings, and the text a save writes.
#include "engine/core/files/ini_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";

// Parses UTF-8 text given with its byte-order mark.
void ParseIni(gINI& ini, const std::string& text) {
  const std::string bytes = kBom + text;
  ini.LoadFromBytes(bytes.data(), bytes.size());
}

const gIniKey* Key(gINI& ini, const char* section, const char* key) {
  gIniSection* s = ini.FindSection(section);
  return s ? s->FindKey(key) : nullptr;
}

TEST(IniDialect, KeyAndValueSplitting) {
  const struct {
    const char* line;
    const char* key;
    const char* value;  // null: no such key
  } cases[] = {
      {"Key = value", "Key", "value"},
      {"Key=value", "Key", "value"},
      {"Key==value", "Key", "value"},
      {"a = b = c", "a", "b = c"},
      {"  \tKey\t= spaced value \t ", "Key", "spaced value"},
      {"\vKey\f=\fv\v", "Key", "v"},
      {"name", "name", ""},
      {"name =", "name", ""},
      {"=value", "", nullptr},
      {"#hash=1", "#hash", "1"},
      {"k=v ; not a comment", "k", "v ; not a comment"},
      {"; k=v", "k", nullptr},
      {"   ;k=v", "k", nullptr},
      {"k=\"quoted\"", "k", "\"quoted\""},
      {"k=x\xD0\x96y", "k", "x\xD0\x96y"},
  };
  for (const auto& c : cases) {
    gINI ini("t.ini");
    ParseIni(ini, std::string("[S]\r\n") + c.line + "\r\n");
    const gIniKey* key = Key(ini, "S", c.key);
    if (!c.value) {
      EXPECT_TRUE(!key && ini.FindSection("S")->KeyCount() == 0) << c.line;
      continue;
    }
    ASSERT_TRUE(key) << c.line;
    EXPECT_EQ(key->GetValue(), c.value) << c.line;
    EXPECT_EQ(key->GetName(), c.key) << c.line;
  }
}

TEST(IniDialect, LineEndsAndRepeatedKeys) {
  gINI ini("t.ini");
  ParseIni(ini, "[S]\ra=1\n\n\r\nB=2\r\r\rA=3\nb");
  const gIniSection* s = ini.FindSection("s");
  ASSERT_TRUE(s);
  ASSERT_EQ(s->KeyCount(), 2u);
  // The last line wins, with its letter case.
  EXPECT_EQ(s->Keys()[0]->GetName(), "A");
  EXPECT_EQ(s->Keys()[0]->GetValue(), "3");
  EXPECT_EQ(s->Keys()[1]->GetName(), "b");
  EXPECT_EQ(s->Keys()[1]->GetValue(), "");
}

TEST(IniDialect, SectionHeaders) {
  const struct {
    const char* text;
    const char* section;  // the section of k, or null when the header is invalid
    const char* shown;    // the header as the box shows it
  } cases[] = {
      {"[A]\nk=1", "A", nullptr},         {"[A]x\nk=1", "A", nullptr},
      {"[A]=ignored\nk=1", "A", nullptr}, {"[A]]\nk=1", "A", nullptr},
      {"[ A ]\nk=1", nullptr, "["},       {"[Main Menu]\nk=1", nullptr, "[Main"},
      {"[]\nk=1", nullptr, "[]"},         {"[A\nk=1", nullptr, "[A"},
  };
  for (const auto& c : cases) {
    testing_support::MessageBoxRecorder boxes;
    gINI ini("dir/t.ini");
    ParseIni(ini, std::string("before=0\n") + c.text);
    // What was read before the header stays.
    EXPECT_TRUE(Key(ini, nullptr, "before")) << c.text;
    if (c.section) {
      EXPECT_TRUE(Key(ini, c.section, "k")) << c.text;
      EXPECT_FALSE(ini.IsIncomplete());
      EXPECT_TRUE(boxes.Requests().empty());
      continue;
    }
    EXPECT_TRUE(ini.IsIncomplete()) << c.text;
    EXPECT_EQ(ini.SectionCount(), 1u) << c.text;  // the parse stopped
    ASSERT_EQ(boxes.Requests().size(), 1u) << c.text;
    EXPECT_EQ(boxes.Requests()[0].caption,
              "gINI::ParseQVBuffer::Invalid section detected in file dir/t.ini");
    // The header, the file and the line (the header is the second line).
    EXPECT_EQ(boxes.Requests()[0].text, std::string("Invalid section header \"") + c.shown +
                                            "\" in dir/t.ini, line 2: the rest of the file is "
                                            "not read, and the file is not saved over");
  }
}

TEST(IniDialect, SaveWritesSectionsInHeaderOrderWithTheirFirstCase) {
  gINI ini("t.ini");
  ParseIni(ini,
           "top = 1\n"
           "[Main]\nx = 10\n"
           "[Other]\ny=2\n"
           "[MAIN]\nz=3\n");
  EXPECT_EQ(ini.FindSection("main"), ini.FindSection("Main"));
  // Keys before any header have a section of their own, saved with its
  // header; a repeated header repeats the section.
  EXPECT_EQ(ini.Serialize(), kBom +
                                 "[qvengine_default_section]\r\ntop=1\r\n"
                                 "[Main]\r\nx=10\r\nz=3\r\n"
                                 "[Other]\r\ny=2\r\n"
                                 "[Main]\r\nx=10\r\nz=3\r\n");
}

TEST(IniDialect, RemoveSectionTakesEveryMentionOut) {
  gINI ini("t.ini");
  ParseIni(ini, "[Main]\na=1\n[B]\nb=2\n[main]\n");
  EXPECT_TRUE(ini.RemoveSection("MAIN"));
  EXPECT_TRUE(ini.IsModified());
  EXPECT_FALSE(ini.FindSection("Main"));
  EXPECT_EQ(ini.Serialize(), kBom + "[B]\r\nb=2\r\n");
  EXPECT_FALSE(ini.RemoveSection("missing"));
  // The index still finds what is left, and a new section is added after it.
  EXPECT_TRUE(ini.FindSection("b"));
  ini.AddSection("Main")->SetValue("c", "3");
  EXPECT_EQ(ini.Serialize(), kBom + "[B]\r\nb=2\r\n[Main]\r\nc=3\r\n");
}

TEST(IniDialect, KeysKeepTheirOrderAcrossRepeatedHeadersAndLaterSets) {
  gINI ini("t.ini");
  // A's keys come in three stretches: its first header, its second one (with
  // a repeat of "a"), and sets after the parse, past the size that indexes a
  // section's keys; B's keys fall between them.
  ParseIni(ini, "[A]\na = 1\nb=2\n[B]\nx=1\n[a]\nc=3\nA==4\n");
  gIniSection* a = ini.FindSection("A");
  gIniSection* b = ini.FindSection("B");
  b->SetValue("y", "2");
  std::string expectedA = "[A]\r\nA=4\r\nb=2\r\nc=3\r\n";
  for (int k = 0; k < 20; ++k) {
    a->SetValue("n" + std::to_string(k), std::to_string(k));
    if (k % 5 == 0) b->SetValue("m" + std::to_string(k), "-");
    expectedA += "n" + std::to_string(k) + "=" + std::to_string(k) + "\r\n";
  }
  a->SetValue("B", "a longer value than before");
  a->SetValue("N3", "");
  expectedA.replace(expectedA.find("b=2"), 3, "B=a longer value than before");
  expectedA.replace(expectedA.find("n3=3"), 4, "N3=");
  EXPECT_EQ(a->KeyCount(), 23u);
  EXPECT_EQ(Key(ini, "a", "n19")->GetValue(), "19");
  EXPECT_EQ(Key(ini, "a", "C")->GetValue(), "3");
  EXPECT_FALSE(Key(ini, "a", "x"));
  EXPECT_FALSE(Key(ini, "b", "n1"));
  EXPECT_EQ(ini.Serialize(), kBom + expectedA + "[B]\r\nx=1\r\ny=2\r\nm0=-\r\nm5=-\r\n" +
                                 "m10=-\r\nm15=-\r\n" + expectedA);
}

TEST(IniDialect, ManySectionsAndKeysStayFindable) {
  gINI ini("t.ini");
  std::string text;
  for (int s = 0; s < 300; ++s) {
    text += "[Sec" + std::to_string(s) + "]\n";
    for (int k = 0; k < 40; ++k)
      text += "Key" + std::to_string(k) + "=" + std::to_string(s * k) + "\n";
  }
  ParseIni(ini, text);
  EXPECT_EQ(ini.SectionCount(), 300u);
  for (int s = 0; s < 300; s += 7) {
    for (int k = 0; k < 40; k += 3) {
      const std::string sec = "SEC" + std::to_string(s);
      const std::string key = "key" + std::to_string(k);
      const gIniKey* found = Key(ini, sec.c_str(), key.c_str());
      ASSERT_TRUE(found) << sec << " " << key;
      EXPECT_EQ(found->GetValue(), std::to_string(s * k));
    }
  }
  EXPECT_FALSE(Key(ini, "Sec1", "Key40"));
  // A section made anew under a removed one's name starts empty.
  EXPECT_TRUE(ini.RemoveSection("sec5"));
  gIniSection* again = ini.AddSection("Sec5");
  EXPECT_FALSE(Key(ini, "Sec5", "Key1"));
  for (int k = 0; k < 20; ++k) again->SetValue("n" + std::to_string(k), std::to_string(k));
  EXPECT_EQ(Key(ini, "sec5", "N19")->GetValue(), "19");
  EXPECT_EQ(Key(ini, "sec6", "key39")->GetValue(), std::to_string(6 * 39));

  // Sections added past what the parse made room for go to further blocks;
  // the ones already handed out stay where they are.
  const gIniSection* first = ini.FindSection("sec0");
  for (int s = 0; s < 700; ++s) ini.AddSection("More" + std::to_string(s));
  ini.ParseQVBuffer("[Late]\nx=1\n", 11);
  EXPECT_EQ(ini.FindSection("SEC0"), first);
  EXPECT_EQ(first->GetName(), "Sec0");
  EXPECT_EQ(ini.FindSection("more699")->GetName(), "More699");
  EXPECT_EQ(Key(ini, "late", "X")->GetValue(), "1");
  EXPECT_EQ(ini.SectionCount(), 300u + 700u + 1u);
}

std::string Utf16LE(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

TEST(IniNames, EncodedNamesReadBackAndPlainOnesStay) {
  const struct {
    const char* name;
    const char* stored;
  } cases[] = {
      {"Anna", "Anna"},
      {"50%", "50%"},
      {"a;b[c", "a;b[c"},  // "[" and ";" only matter at a key's head
      {"\xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F", "\xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F"},
      {"John Smith", "John%20Smith"},
      {"5% off", "5%25%20off"},
      {"a=b", "a%3Db"},
      {"[x]", "%5Bx%5D"},
      {"[x", "%5Bx"},
      {";x;y", "%3Bx;y"},
      {"tab\tend", "tab%09end"},
  };
  for (const auto& c : cases) {
    const std::string stored = EncodeIniName(c.name);
    EXPECT_EQ(stored, c.stored) << c.name;
    EXPECT_TRUE(IniSectionNameReadsBack(stored)) << c.name;
    EXPECT_TRUE(IniKeyNameReadsBack(stored + "_key")) << c.name;
    // The saved file gives the section and a key named after it back.
    gINI ini("t.ini");
    ini.AddSection(stored)->SetValue(stored + "_key", "v");
    gINI again("t.ini");
    const std::string text = ini.Serialize();
    again.LoadFromBytes(text.data(), text.size());
    const gIniKey* key = Key(again, stored.c_str(), (stored + "_key").c_str());
    ASSERT_TRUE(key) << c.name;
    EXPECT_EQ(key->GetValue(), "v");
  }
  EXPECT_TRUE(IniSectionNameReadsBack(""));  // the default section
  EXPECT_FALSE(IniKeyNameReadsBack(""));
}

TEST(IniEncoding, Utf16FileLoadsWithEveryValue) {
  std::string bytes = Utf16LE(
      u"lead=\u00E9\r\n[\u041C\u0435\u043D\u044E]\r\nTitle = "
      u"\u0417\u043E\u043B\u043E\u0442\u043E\r\n"
      u"[Second]\r\nemoji=\U0001F600 ok\r\nempty\r\n");
  bytes += "x";  // an odd trailing byte is not a character
  gINI ini("t.ini");
  ASSERT_TRUE(ini.LoadFromBytes(bytes.data(), bytes.size()));
  const gIniKey* title = Key(ini, "\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E", "title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->GetValueW(), u"\u0417\u043E\u043B\u043E\u0442\u043E");
  EXPECT_EQ(title->GetValue(), "\xD0\x97\xD0\xBE\xD0\xBB\xD0\xBE\xD1\x82\xD0\xBE");
  EXPECT_EQ(Key(ini, "second", "EMOJI")->GetValueW(), u"\U0001F600 ok");
  EXPECT_EQ(ini.Serialize(), kBom +
                                 "[qvengine_default_section]\r\nlead=\xC3\xA9\r\n"
                                 "[\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E]\r\n"
                                 "Title=\xD0\x97\xD0\xBE\xD0\xBB\xD0\xBE\xD1\x82\xD0\xBE\r\n"
                                 "[Second]\r\nemoji=\xF0\x9F\x98\x80 ok\r\nempty=\r\n");
}

TEST(IniEncoding, DamagedUtf16KeepsEverythingElse) {
  // A lone surrogate in a value becomes U+FFFD; the rest of the file loads.
  const std::string bytes = Utf16LE(std::u16string(u"[S]\r\na=x") + char16_t(0xD800) + u"y\r\nb=2");
  gINI ini("t.ini");
  ini.LoadFromBytes(bytes.data(), bytes.size());
  EXPECT_EQ(Key(ini, "S", "a")->GetValue(), "x\xEF\xBF\xBDy");
  EXPECT_EQ(Key(ini, "S", "b")->GetValue(), "2");
}

TEST(IniEncoding, FilesWithoutSignature) {
  const struct {
    std::string bytes;
    std::string value;
  } cases[] = {
      // Valid UTF-8 is read as it is.
      {"[S]\nk=\xD0\x96\n", "\xD0\x96"},
      // Anything else is code page 1251: "Жук" and the euro sign.
      {"[S]\nk=\xC6\xF3\xEA \x88\n", "\xD0\x96\xD1\x83\xD0\xBA \xE2\x82\xAC"},
      // A UTF-16 text with the big-endian mark is not UTF-16LE.
      {"\xFE\xFF\x00[", ""},
  };
  for (const auto& c : cases) {
    gINI ini("t.ini");
    EXPECT_TRUE(ini.LoadFromBytes(c.bytes.data(), c.bytes.size()));
    const gIniKey* k = Key(ini, "S", "k");
    EXPECT_EQ(k ? k->GetValue() : "", c.value);
  }
}

TEST(IniEncoding, LenientUtf8WithoutSignatureHasAWideValue) {
  // Five-byte forms and encoded surrogates pass the check that chooses UTF-8
  // over code page 1251; the wide value shows them as U+FFFD, never empty.
  const std::string bytes =
      "[S]\nk=a\xF8\x88\x80\x80\x80"
      "b\xED\xA0\x80"
      "c\n";
  gINI ini("t.ini");
  ASSERT_TRUE(ini.LoadFromBytes(bytes.data(), bytes.size()));
  EXPECT_EQ(Key(ini, "S", "k")->GetValueW(), u"a\uFFFDb\uFFFDc");
}

TEST(IniEncoding, EmptyAndTruncatedInput) {
  const struct {
    std::string bytes;
    size_t sections;
  } cases[] = {
      {"", 0},
      {"\xFF\xFE", 0},
      {"\xFF\xFE[", 0},  // half a character
      {"\xEF\xBB\xBF", 0},
      // Cut marks are no marks: the bytes are code page 1251 text, one key.
      {"\xFF", 1},
      {"\xEF\xBB", 1},
  };
  for (const auto& c : cases) {
    gINI ini("t.ini");
    EXPECT_EQ(ini.LoadFromBytes(c.bytes.data(), c.bytes.size()), !c.bytes.empty());
    EXPECT_EQ(ini.SectionCount(), c.sections) << c.bytes;
    EXPECT_FALSE(ini.IsIncomplete());
  }
}

TEST(IniKey, ValuesFollowTheLastSet) {
  gINI ini("t.ini");
  ParseIni(ini, "[S]\nk=a long first value\nName=v\n");
  gIniSection* s = ini.FindSection("S");
  s->SetValueW("k", u"\u0416");
  EXPECT_EQ(s->FindKey("k")->GetValue(), "\xD0\x96");
  s->SetValue("K", "abc");  // shorter: written over the old text
  EXPECT_EQ(s->FindKey("k")->GetValueW(), u"abc");
  EXPECT_EQ(s->FindKey("k")->GetName(), "K");
  s->SetValue("k", "\xFF");  // not UTF-8: a replacement character
  EXPECT_EQ(s->FindKey("k")->GetValueW(), u"\uFFFD");
  EXPECT_EQ(s->FindKey("k")->GetValue(), "\xFF");
  s->SetValue("k", std::string(100, 'z'));              // longer: stored anew
  s->SetValue("name", s->FindKey("name")->GetValue());  // a value set from itself
  EXPECT_EQ(ini.Serialize(), kBom + "[S]\r\nk=" + std::string(100, 'z') + "\r\nname=v\r\n");
}

// A file large enough that the parse gives back the pages its packing
// emptied, with names and values too long for a key's size word, read back
// whole; an invalid header far down is reported at its own line.
TEST(IniKey, LargeFileWithLongNamesAndValuesReadsBackWhole) {
  const std::string longName(300, 'n');
  const std::string longValue((size_t{16} << 20) + 5, 'v');
  std::string text, saved = kBom;
  int64_t lines = 0;
  for (int s = 0; text.size() < (size_t{6} << 20); ++s) {
    const std::string section = "Section_" + std::to_string(s);
    text += "[" + section + "]\r\n; a comment the packing drops\r\n\r\n";
    saved += "[" + section + "]\r\n";
    lines += 3;
    for (int k = 0; k < 8; ++k) {
      const std::string value = std::to_string(s * 8 + k) + " and more";
      text += "  key" + std::to_string(k) + "   =   " + value + "   \r\n";
      saved += "key" + std::to_string(k) + "=" + value + "\r\n";
      ++lines;
    }
    if (s == 1000) {
      text += longName + " = short\r\nlong=" + longValue + "\r\nKEY0 = again\r\n";
      saved += longName + "=short\r\nlong=" + longValue + "\r\n";
      saved.replace(saved.find("key0=8000 and more"), 18, "KEY0=again");
      lines += 3;
    }
  }
  testing_support::MessageBoxRecorder boxes;
  gINI ini("big.ini");
  ParseIni(ini, text + "[Bad\r\nafter=1\r\n");
  EXPECT_EQ(ini.Serialize(), saved);
  EXPECT_EQ(Key(ini, "Section_1000", longName.c_str())->GetValue(), "short");
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_NE(boxes.Requests()[0].text.find("big.ini, line " + std::to_string(lines + 1) + ":"),
            std::string::npos)
      << boxes.Requests()[0].text;

  // Sets: a long value grows a short key, shrinks in place, and a short
  // value replaces a long one.
  gIniSection* section = ini.FindSection("Section_7");
  section->SetValue("key1", longValue);
  EXPECT_EQ(section->FindKey("key1")->GetValue(), longValue);
  section->SetValue("key1", "tiny");
  section->SetValue(longName, "named");
  EXPECT_EQ(section->FindKey("key1")->GetValue(), "tiny");
  EXPECT_EQ(section->FindKey(longName)->GetName(), longName);
  EXPECT_EQ(section->FindKey(longName)->GetValue(), "named");
}

}  // namespace
