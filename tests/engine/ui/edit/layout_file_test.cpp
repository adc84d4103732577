// Patching layout files: values change in place, new keys and sections are
// added where a designer would put them, everything else (comments, order,
// spacing, line ends, encoding) stays; and which file a write reaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_fixture.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/language.h"
#include "engine/core/files/pack_builder.h"
#include "engine/ui/edit/layout_file.h"

namespace {

struct PatchCase {
  const char* name;
  std::string before;
  std::vector<LayoutKeyEdit> edits;
  std::string after;
};

TEST(LayoutFilePatch, ChangesOnlyTheEditedValues) {
  const std::string file =
      "; the main menu\r\n[Main]\r\nx = 10\r\n\r\n[btn]\r\n; keep me\r\ntype=sprite\r\n"
      "Y=5\r\n\r\n[other]\r\ny=7\r\n";
  const std::vector<PatchCase> cases = {
      {"values in place, any letter case, spacing kept",
       file,
       {{"main", "X", "12"}, {"BTN", "y", "-30"}},
       "; the main menu\r\n[Main]\r\nx = 12\r\n\r\n[btn]\r\n; keep me\r\ntype=sprite\r\n"
       "Y=-30\r\n\r\n[other]\r\ny=7\r\n"},
      {"a new key after the section's last key",
       file,
       {{"btn", "xs", "60"}},
       "; the main menu\r\n[Main]\r\nx = 10\r\n\r\n[btn]\r\n; keep me\r\ntype=sprite\r\n"
       "Y=5\r\nxs=60\r\n\r\n[other]\r\ny=7\r\n"},
      {"a new key after the header of an empty section",
       "[a]\n; nothing\n[b]\nk=1\n",
       {{"a", "x", "3"}},
       "[a]\nx=3\n; nothing\n[b]\nk=1\n"},
      {"a new section at the end, in the file's line ends",
       "[a]\nk=1",
       {{"new", "x", "3"}},
       "[a]\nk=1\n[new]\nx=3\n"},
      {"every assignment of a repeated key, in repeated sections",
       "[a]\nx=1\n[b]\n[a]\nx=2\n",
       {{"a", "x", "9"}},
       "[a]\nx=9\n[b]\n[a]\nx=9\n"},
      {"keys before any header",
       "; top\nx=1\n[a]\nx=2\n",
       {{"", "x", "5"}, {"", "y", "6"}},
       "; top\nx=5\ny=6\n[a]\nx=2\n"},
      {"a key that only starts like the edited one",
       "[a]\nxs=4\n",
       {{"a", "x", "1"}},
       "[a]\nxs=4\nx=1\n"},
      {"an empty file", "", {{"a", "x", "1"}}, "[a]\r\nx=1\r\n"},
      {"a key alone on its line takes an \"=\" with its value",
       "[a]\nx\ny \nz=\n",
       {{"a", "x", "5"}, {"a", "y", "6"}, {"a", "z", "7"}},
       "[a]\nx=5\ny 6\nz=7\n"},
  };
  for (const PatchCase& c : cases) {
    EXPECT_EQ(PatchIniText(c.before, c.edits), c.after) << c.name;
  }
  // The byte-order mark of UTF-8 stays; UTF-16 stays UTF-16.
  EXPECT_EQ(PatchIniText("\xEF\xBB\xBF[a]\nx=1\n", {{"a", "x", "2"}}), "\xEF\xBB\xBF[a]\nx=2\n");
  auto utf16 = [](const std::u16string& text) {
    return std::string("\xFF\xFE") +
           std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  };
  EXPECT_EQ(PatchIniText(utf16(u"[\u00e4]\r\n[a]\r\nx=1\r\n"), {{"a", "x", "22"}, {"a", "y", "3"}}),
            utf16(u"[\u00e4]\r\n[a]\r\nx=22\r\ny=3\r\n"));
}

class LayoutFileWrite : public edit_test::EditTest {
 protected:
  void TearDown() override {
    ResetLanguage();
    EditTest::TearDown();
  }
};

TEST_F(LayoutFileWrite, WritesTheCopyTheLayoutWasReadFrom) {
  Put("data/menu.ini", "[w]\nx=1\n");
  Put("data/_localization/de/data/menu.ini", "; german\n[w]\nx=2\n");
  SetLanguage("de");
  EXPECT_EQ(GetIniInt("data/menu.ini", "w", "x", 0), 2);
  ASSERT_TRUE(WriteLayoutKeys("data/menu.ini", {{"w", "x", "40"}}));
  EXPECT_EQ(Disk("data/_localization/de/data/menu.ini"), "; german\n[w]\nx=40\n");
  EXPECT_EQ(Disk("data/menu.ini"), "[w]\nx=1\n");
  // The cache reads the new text: the running game sees it, and the file
  // is not waiting to be saved over.
  EXPECT_EQ(GetIniInt("data/menu.ini", "w", "x", 0), 40);
  EXPECT_FALSE(FindIni("data/menu.ini")->IsModified());
  // A name found nowhere writes nothing.
  EXPECT_FALSE(WriteLayoutKeys("data/none.ini", {{"w", "x", "1"}}));
  EXPECT_FALSE(std::filesystem::exists(work_.Path() + "/data/none.ini"));
}

TEST_F(LayoutFileWrite, LayoutsFromTheResourcePackAreNotWritten) {
  Put("data.zip", pack_test::BuildZip({{"data/packed.ini", "[w]\nx=1\n"}}));
  Put("data/packed.ini", "[w]\nx=7\n");
  Put("data/loose.ini", "[w]\nx=3\n");
  GetFileManager()->AddResourcePack(nullptr, 0, 0);
  EXPECT_EQ(GetIniInt("data/packed.ini", "w", "x", 0), 1);
  EXPECT_FALSE(WriteLayoutKeys("data/packed.ini", {{"w", "x", "5"}}));
  EXPECT_EQ(Disk("data/packed.ini"), "[w]\nx=7\n");
  // What the pack lacks comes from the disk, and is written there.
  EXPECT_TRUE(WriteLayoutKeys("data/loose.ini", {{"w", "x", "5"}}));
  EXPECT_EQ(Disk("data/loose.ini"), "[w]\nx=5\n");
}

}  // namespace
