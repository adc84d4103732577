// The stones in the map files: each class's section saved and loaded again
// gives the same text, its map.bin record the same bytes, and a record cut
// short fails to load.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/objects/stones/brother_totem.h"
#include "game/objects/stones/prop.h"
#include "game/objects/stones/seid.h"
#include "game/objects/stones/stone_and_spring.h"
#include "game/objects/stones/stone_man.h"
#include "game/objects/stones/totem.h"
#include "stones_fixture.h"

namespace {

using stones_test::StonesTest;

// Hides the concrete class behind functions, so that one loop can put all the classes through the
// same checks.
struct ClassCase {
  const char* name;
  const char* section;  // type, subType and the class's own keys
  // Lines that must appear in the saved text. Comparing two saves alone would miss a key that is
  // dropped both times.
  std::vector<std::string> savedKeys;
  std::function<Map::cObject*(StonesTest&)> loadIni;
  std::function<Map::cObject*(StonesTest&, const std::vector<uint8_t>&)> loadRecord;
  std::function<bool(const std::vector<uint8_t>&)> loads;
};

class StonesFilesTest : public StonesTest {
 public:
  template <class T>
  static ClassCase Case(const char* name, const char* section, std::vector<std::string> keys) {
    return {name,
            section,
            std::move(keys),
            [](StonesTest& t) { return static_cast<StonesFilesTest&>(t).Load<T>("", "A"); },
            [](StonesTest& t, const std::vector<uint8_t>& record) {
              return static_cast<StonesFilesTest&>(t).LoadRecord<T>(record);
            },
            [](const std::vector<uint8_t>& record) {
              BinReader reader;
              reader.Assign(record.data(), record.size());
              Map::ObjectPtr object = Map::MakeMapObject<T>(nullptr);
              // A record begins with two strings that LoadBinary does not read itself, so the
              // reader has to be moved past them first.
              reader.ReadString();
              reader.ReadString();
              return object->LoadBinary(reader);
            }};
  }

  // The values are picked to be easy to lose: numbered keys with gaps, such as blockname2 and
  // blockname4, and a negative wells.
  static std::vector<ClassCase> Cases() {
    return {
        Case<Map::cProp>("prop", "type=prop\nsubType=fence\n", {}),
        Case<Map::cStoneAndSpring>("evil stone",
                                   "type=evilstone\nsubType=evilstone\nisBroken=1\n"
                                   "effname=Spring\n",
                                   {"isBroken=1", "effname=Spring"}),
        Case<Map::cStoneMan>("stone man", "type=stoneman\nsubType=man\nflipX=1\n", {"flipX=1"}),
        Case<Map::cTotem>("totem",
                          "type=totem\nsubType=totem\neffectName=Evil\neffectName2=Eyes\n"
                          "flipX=1\nwells=-2\nAnimFrameShift=3\nstate=2\n",
                          {"effectName=Evil", "effectName2=Eyes", "flipX=1", "wells=-2",
                           "AnimFrameShift=3", "state=2"}),
        Case<Map::cSeid>(
            "seid",
            "type=seid\nsubType=seid\nstate=1\nanimationDirectory=data/none\n"
            "newAnim0=a.anm2\nnewAnim2=c.anm2\n",
            {"state=1", "animationDirectory=data/none", "newAnim0=a.anm2", "newAnim2=c.anm2"}),
        Case<Map::cBrotherTotem>("brother totem",
                                 "type=brothertotem\nsubType=totem\nblockname2=PartB\n"
                                 "blockname4=PartD\n",
                                 {"blockname2=PartB", "blockname4=PartD"}),
    };
  }

  // The object's section as SaveToIni writes it.
  static std::string Saved(Map::cObject& object) {
    // The order matters: the cache and the old file go first so nothing of an earlier save is
    // mixed in, and the cached text is written out before the file is read back.
    ClearIniCache();
    std::remove("saved.ini");
    object.SaveToIni("saved.ini");
    SaveIniIfLoaded("saved.ini");
    return testing_support::ReadFile("saved.ini");
  }
};

TEST_F(StonesFilesTest, SectionsAndRecordsComeBackAsTheyWere) {
  for (const ClassCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    map_->Teardown();
    // The row's keys follow the common ones under the [A] header, so they belong to the same
    // section.
    Write("map.ini",
          std::string("[A]\nx=10\ny=20\nanim0=walk\nPerson_Repair_Time=700\n") + c.section);
    Map::cObject* loaded = c.loadIni(*this);
    const std::string text = Saved(*loaded);
    // No input section sets childScript, so this line must come from the object itself.
    EXPECT_NE(text.find("childScript=data/obstacles/icons.ini"), std::string::npos) << text;
    for (const std::string& key : c.savedKeys) EXPECT_NE(text.find(key), std::string::npos) << key;
    EXPECT_STREQ(loaded->GetChildScriptFile(), "data/obstacles/icons.ini");
    // The saved text becomes the next input. The map is not torn down here, as the first object is
    // still needed for its record below.
    Write("map.ini", text);
    EXPECT_EQ(Saved(*c.loadIni(*this)), text);

    const std::vector<uint8_t> record = Record(*loaded);
    EXPECT_EQ(Record(*c.loadRecord(*this, record)), record);
    // One cut drops just the last byte, so even the final read must notice the end; the other
    // drops half. A record of 100 bytes would be tried with 99 and 50.
    for (size_t cut : {record.size() - 1, record.size() / 2})
      EXPECT_FALSE(c.loads(std::vector<uint8_t>(record.begin(), record.begin() + cut))) << cut;
  }
}

}  // namespace
