// The gathered objects in the map files: each class's section saved and
// loaded again gives the same file, its map.bin record the same bytes, and
// a record cut short fails to load.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "game/objects/gathering/berry.h"
#include "game/objects/gathering/fishing_place.h"
#include "game/objects/gathering/food_bush.h"
#include "game/objects/gathering/ice_cover.h"
#include "game/objects/gathering/money_changer.h"
#include "game/objects/gathering/simple_roses.h"
#include "gathering_fixture.h"

namespace {

using gathering_test::GatheringTest;

// One row of the test's table. The class to load is hidden behind function objects, so a single
// loop can run the same checks over unrelated object classes.
struct ClassCase {
  const char* name;
  const char* section;  // type, subType and the class's own keys
  // Pieces of text to find in the saved section. They need not be repeated from the input:
  // "resource=gold" is saved as "resource=Gold", and the mask's soundKey appears without being
  // given.
  std::vector<std::string> savedKeys;
  std::function<Map::cObject*(GatheringTest&)> loadIni;
  std::function<Map::cObject*(GatheringTest&, const std::vector<uint8_t>&)> loadRecord;
  // Whether a new object loads the record (type and subType first).
  std::function<bool(const std::vector<uint8_t>&)> loads;
};

class GatheringFilesTest : public GatheringTest {
 public:
  // Fills the three function objects for T. The casts are needed because Load and LoadRecord are
  // protected: from here they can be called only through this class, not through a plain
  // GatheringTest. They hold because the test that uses the table is a GatheringFilesTest.
  template <class T>
  static ClassCase Case(const char* name, const char* section, std::vector<std::string> keys) {
    return {name,
            section,
            std::move(keys),
            [](GatheringTest& t) { return static_cast<GatheringFilesTest&>(t).Load<T>("", "A"); },
            [](GatheringTest& t, const std::vector<uint8_t>& record) {
              return static_cast<GatheringFilesTest&>(t).LoadRecord<T>(record);
            },
            [](const std::vector<uint8_t>& record) {
              // Loads into a bare object that never enters the map, so a failed load leaves
              // nothing behind there. The type and subType are read first, since LoadBinary
              // expects the reader to stand behind them, just as in LoadRecord.
              BinReader reader;
              reader.Assign(record.data(), record.size());
              Map::ObjectPtr object = Map::MakeMapObject<T>(nullptr);
              reader.ReadString();
              reader.ReadString();
              return object->LoadBinary(reader);
            }};
  }

  // A class is covered by adding a row. Its section must continue the common one written by the
  // test, so it holds keys only and no header.
  static std::vector<ClassCase> Cases() {
    return {
        Case<Map::cBerry>("berry",
                          "type=berry\nsubType=berry\nsoundKey=Bush\nbushAppear=1\n"
                          "berriesAppear=1\n",
                          {"berriesAppear=1", "bushAppear=1", "soundKey=Bush"}),
        Case<Map::cFoodBush>("food bush",
                             "type=FoodBush\nsubType=bush\ngrowingPeriod=7000\n"
                             "gatherValue=4\n",
                             {"growingPeriod=7000", "gatherValue=4"}),
        Case<Map::cFishingPlace>(
            "fishing place",
            "type=FishingPlace\nsubType=lake\nresourceMax=30\n"
            "growingPeriod=900\ngatherValue=10\n"
            "animationDirectory=data/none\nnewAnim=missing.anm2\n",
            {"resourceMax=30", "animationDirectory=data/none", "newAnim=missing.anm2"}),
        Case<Map::cIceMask>("mask", "type=mask\nsubType=mask\n", {"soundKey=Mask"}),
        Case<Map::cIceRoses>("ice roses", "type=roses_bush\nsubType=ice_roses_bush\n",
                             {"soundKey=Roses"}),
        Case<Map::cSimpleRoses>("rose bush", "type=simpleroses\nsubType=red\n", {"soundKey=red"}),
        Case<Map::cMoneyChanger>("money changer",
                                 "type=moneyChanger\nsubType=merchant\nresource=gold\n"
                                 "resourceValue=5\nisOnlyOneExchange=1\n",
                                 {"resource=Gold", "resourceValue=5", "isOnlyOneExchange=1"}),
    };
  }

  // The object's section as SaveToIni writes it.
  static std::string Saved(Map::cObject& object) {
    // The cache and the old file both go first; otherwise text from an earlier save could be mixed
    // into this one.
    ClearIniCache();
    std::remove("saved.ini");
    object.SaveToIni("saved.ini");
    SaveIniIfLoaded("saved.ini");
    return testing_support::ReadFile("saved.ini");
  }
};

TEST_F(GatheringFilesTest, SectionsAndRecordsComeBackAsTheyWere) {
  for (const ClassCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    map_->Teardown();
    // The common keys and the class's own keys form one section, named "A" because that is the
    // name the loaders ask for.
    Write("map.ini",
          std::string("[A]\nx=10\ny=20\nanim0=walk\nPerson_Get_Resource_Time=700\n") + c.section);
    // The loader passes an empty text to Load, which therefore leaves map.ini alone and reads what
    // was just written.
    Map::cObject* loaded = c.loadIni(*this);
    const std::string text = Saved(*loaded);
    // No row gives a childScript, so this one is filled in by the object itself and has to reach
    // the file.
    EXPECT_NE(text.find("childScript=data/bonus/icons.ini"), std::string::npos) << text;
    for (const std::string& key : c.savedKeys) EXPECT_NE(text.find(key), std::string::npos) << key;
    EXPECT_STREQ(loaded->GetChildScriptFile(), "data/bonus/icons.ini");
    Write("map.ini", text);
    // The saved text becomes the input of a second object, whose own save must match it letter for
    // letter. That object has a later id, so the section cannot depend on the id.
    EXPECT_EQ(Saved(*c.loadIni(*this)), text);

    const std::vector<uint8_t> record = Record(*loaded);
    // The same round trip in binary: an object loaded from the record must write identical bytes.
    EXPECT_EQ(Record(*c.loadRecord(*this, record)), record);

    // Cut short in the class's own fields or in the base record.
    for (size_t cut : {record.size() - 1, record.size() / 2}) {
      EXPECT_FALSE(c.loads(std::vector<uint8_t>(record.begin(), record.begin() + cut))) << cut;
    }
  }
}

}  // namespace
