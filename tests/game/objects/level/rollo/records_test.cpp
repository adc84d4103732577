// Every class of the family writes back the record it read, refuses a
// record cut short, and writes its child-icon list (and sound section) into
// its map.ini section.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/objects/level/rollo/hydra_merman.h"
#include "game/objects/level/rollo/rollo.h"
#include "game/objects/level/rollo/stone_masks.h"
#include "game/objects/level/rollo/troll.h"
#include "rollo_fixture.h"

namespace {

class RolloRecordsTest : public rollo_test::RolloFamilyTest {
 protected:
  // Takes one class through both of its forms: record to object to record, then object to map.ini
  // section. The section is named after the type, as in "Ahydra", and the same keys serve every
  // class, whether or not it has a use for them.
  template <class T>
  void Check(const char* type, const char* childScript, const char* soundKey) {
    SCOPED_TRACE(type);
    const std::string tag = std::string("A") + type;
    Write("map.ini", "[" + tag + "]\ntype=" + type +
                         "\nx=320\ny=240\nanim0=walk\nanim1=glow\nPerson_Repair_Time=900\n"
                         "Person_Repair_Time_Ore=3\nworkerType=Exorcist\n");
    T* object = Load<T>("", tag.c_str());
    const std::vector<uint8_t> record = Record(*object);
    // Comparing the bytes of a second write covers each field in the record without naming any of
    // them here.
    EXPECT_EQ(Record(*LoadRecord<T>(record)), record);
    for (size_t cut : {size_t{1}, size_t{4}}) {
      // Bytes are taken from the end, so everything before the cut still reads properly and the
      // refusal must come from the missing tail.
      std::vector<uint8_t> shorter(record.begin(), record.end() - static_cast<long>(cut));
      BinReader reader;
      reader.Assign(shorter.data(), shorter.size());
      // The record opens with two strings that have to be read off before LoadBinary, which
      // carries on from there.
      reader.ReadString();
      reader.ReadString();
      EXPECT_FALSE(Map::MakeMapObject<T>(nullptr)->LoadBinary(reader)) << cut;
    }
    object->SaveToIni("saved.ini");
    // With an empty default, a missing key and an empty one look alike, so an expected "" accepts
    // either.
    EXPECT_STREQ(GetIniString("saved.ini", tag.c_str(), "childScript", ""), childScript);
    EXPECT_STREQ(GetIniString("saved.ini", tag.c_str(), "soundKey", ""), soundKey);
    EXPECT_EQ(GetIniInt("saved.ini", tag.c_str(), "Person_Repair_Time", 0), 900);
    EXPECT_STREQ(object->GetChildScriptFile(), childScript);
  }
};

TEST_F(RolloRecordsTest, RecordsRoundTripAndSectionsNameTheirIcons) {
  Check<Map::cHydra>("hydra", "data/bonus/icons.ini", "Hydra");
  Check<Map::cMerman>("merman", "data/obstacles/icons.ini", "");
  Check<Map::cRollo_25>("rollo_25", "data/obstacles/icons.ini", "");
  Check<Map::cTroll>("troll", "data/obstacles/icons.ini", "");
  Check<Map::cStoneMask>("stonemask", "data/bonus/icons.ini", "StoneMask");
  Check<Map::cUnfaced>("unfaced", "data/bonus/icons.ini", "");
  // The cloud is a plain object: its record is the base one.
  Write("map.ini", "[Cloud]\ntype=trollCloud\nx=10\ny=20\nanim0=walk\n");
  // The cloud does not go through Check, so only its round trip is tested, not short records or
  // its saved section.
  auto* cloud = Load<Map::cTrollCloud>("", "Cloud");
  const std::vector<uint8_t> record = Record(*cloud);
  EXPECT_EQ(Record(*LoadRecord<Map::cTrollCloud>(record)), record);
}

}  // namespace
