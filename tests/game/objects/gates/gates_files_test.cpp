// The gates and caves in the map files: each class's section saved and
// loaded again gives the same section, its map.bin record the same bytes,
// and a record cut short in the class's own fields fails to load.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "gates_fixture.h"

namespace {

using gates_test::GatesTest;

// Hides the class behind std::function, so one loop can run the same checks on types that share
// only cObject.
struct ClassCase {
  const char* section;
  std::vector<std::string> savedKeys;
  std::function<Map::cObject*()> loadIni;
  std::function<Map::cObject*(const std::vector<uint8_t>&)> loadRecord;
  std::function<bool(const std::vector<uint8_t>&)> loads;
};

class GatesFilesTest : public GatesTest {
 protected:
  template <class T>
  ClassCase Case(const char* section, std::vector<std::string> keys) {
    // The lambdas keep the section pointer, not a copy of its text, so it must outlive the case;
    // string literals do.
    return {section, std::move(keys), [this, section] { return Load<T>("", section); },
            [this](const std::vector<uint8_t>& record) { return LoadRecord<T>(record); },
            [](const std::vector<uint8_t>& record) {
              BinReader reader;
              reader.Assign(record.data(), record.size());
              Map::ObjectPtr object = Map::MakeMapObject<T>(nullptr);
              // The two strings at the front of a record are consumed here, since LoadBinary
              // starts after them.
              reader.ReadString();
              reader.ReadString();
              return object->LoadBinary(reader);
            }};
  }
  static std::string Saved(Map::cObject& object) {
    // Dropping the cache and the old file keeps an earlier case's section out of the text
    // compared.
    ClearIniCache();
    std::remove("saved.ini");
    object.SaveToIni("saved.ini");
    SaveIniIfLoaded("saved.ini");
    return testing_support::ReadFile("saved.ini");
  }
};

TEST_F(GatesFilesTest, SectionsAndRecordsComeBackAsTheyWere) {
  // Some expected keys, such as state and childScript, are not in kLevelIni: saving writes them
  // all the same.
  const std::vector<ClassCase> cases = {
      Case<Map::cArmDoor>("Door", {"closeTimeout=1000", "effectName=DoorDust", "effectOffsetX=5",
                                   "effectOffsetY=-10", "childScript=data/obstacles/icons.ini"}),
      Case<Map::cArm>("Arm", {"state=0", "doortag=Door", "childScript=data/obstacles/icons.ini"}),
      Case<Map::cAppearObstacle>("Appear", {"handlerName=Arm", "effectName=Smoke", "soundKey=Rocks",
                                            "childScript=data/bonus/icons.ini"}),
      Case<Map::cCaveBlock>("Block", {"childScript=data/obstacles/icons.ini"}),
      Case<Map::cCaveCover>("Cover", {"blockname=Block"}),
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.section);
    map_->Teardown();
    // The previous case left only its own saved section in map.ini, so the full level is written
    // again.
    Write("map.ini", gates_test::kLevelIni);
    Map::cObject* loaded = c.loadIni();
    const std::string text = Saved(*loaded);
    for (const std::string& key : c.savedKeys) EXPECT_NE(text.find(key), std::string::npos) << key;
    Write("map.ini", text);
    // No teardown comes before this second load, because loaded is still needed for its record
    // below.
    EXPECT_EQ(Saved(*c.loadIni()), text);

    const std::vector<uint8_t> record = Record(*loaded);
    EXPECT_EQ(Record(*c.loadRecord(record)), record);
    // A record of N bytes is passed as N - 1, so the last value read comes up short.
    EXPECT_FALSE(c.loads(std::vector<uint8_t>(record.begin(), record.end() - 1)));
  }
}

}  // namespace
