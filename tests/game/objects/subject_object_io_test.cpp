// Worked-on objects in the map files: their keys and record after the base
// ones (round trips compare whole files), the refusal sound each form names,
// the indirect family's own sounds and child list, and records cut short or
// damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "game/map/map_fixture.h"
#include "game/objects/indirect_subject_object.h"
#include "game/objects/subject_object.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_names.h"

namespace {

using Map::cIndirectSubjectObject;
using Map::cSubjectObject;

// [Well] sets the keys to values other than the defaults, [Plain] leaves nearly all of them out,
// and [Ice] has the subType whose sounds the indirect family looks up. The 5 for
// deleteOnGamePlayFinished shows that a value other than 0 reads as true and is saved as 1.
const char kMapIni[] =
    "[Well]\n"
    "type=obstacle\n"
    "subType=well\n"
    "x=100\n"
    "y=200\n"
    "boundXS=10\n"
    "workerType=Warrior\n"
    "Person_Repair_Time=3000\n"
    "Person_Repair_Time_Food=7\n"
    "Person_Build_Time_Gold=2\n"
    "personVisibleState=3\n"
    "name=OBJ_WELL\n"
    "deleteOnGamePlayFinished=5\n"
    "cursor=4\n"
    "[Plain]\n"
    "type=obstacle\n"
    "personVisibleState=0\n"
    "[Ice]\n"
    "type=ice\n"
    "subType=iceman\n"
    "x=30\n"
    "y=40\n";

// The name is UTF-8 and has to arrive as UTF-16. The second OBJ_WELL, under a section, must not
// replace the one before all sections.
const char kTranslation[] = "OBJ_WELL=Brunnen \xC3\xBC\n[Other]\nOBJ_WELL=wrong\n";

// The first two sections differ in name and sound, so a test can tell which one an object took:
// the ini load uses the first, the record load the second.
const char kSounds[] =
    "[CantDoOperation]\n"
    "sound0=cant_text\n"
    "[canDoOperation]\n"
    "sound0=cant_bin\n"
    "[iceman]\n"
    "sound0=crack\n";

// Provides the map and writes the three input files afresh for each test, with helpers that load
// and save an object in both forms.
class SubjectObjectFilesTest : public map_test::MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    Write("map.ini", kMapIni);
    Write("data/translation.ini", kTranslation);
    Write("data/obstacles/sounds.ini", kSounds);
  }

  static void Write(const char* name, const char* text) {
    ASSERT_TRUE(testing_support::WriteFile(name, text));
    // Both caches go after each write, since either could still answer for an earlier state of the
    // same file name.
    platform::InvalidatePathCache();
    ClearIniCache();
  }

  // Type and subType first, as the factory reads them, then the class.
  static bool LoadSection(cSubjectObject& object, const char* file, const char* section) {
    object.SetType(GetIniString(file, section, "type", ""));
    object.SetSubType(GetIniString(file, section, "subType", ""));
    return object.LoadFromIni(file, section);
  }
  // Passing a size below that of the vector gives the reader a record cut short.
  static bool LoadRecord(cSubjectObject& object, const std::vector<uint8_t>& bytes, size_t size) {
    BinReader reader;
    reader.Assign(bytes.data(), size);
    const std::string type = reader.ReadString();
    object.SetType(type.c_str());
    object.SetSubType(reader.ReadString());
    const bool ok = object.LoadBinary(reader);
    // A successful load must have used up the record exactly; bytes left over would mean that
    // writer and reader disagree. After a failure the rest does not matter.
    EXPECT_TRUE(!ok || reader.Remaining() == 0);
    return ok;
  }
  static std::vector<uint8_t> Record(cSubjectObject& object) {
    BinWriter writer;
    object.SaveBinary(writer);
    return writer.Bytes();
  }
  // Saves the object into `file` on disk and returns the file's text.
  static std::string SavedIni(cSubjectObject& object, const char* file) {
    // SaveToIni changes only the ini held in memory. SaveIniIfLoaded puts it on disk and returns 0
    // if there was nothing to write.
    object.SaveToIni(file);
    EXPECT_GT(SaveIniIfLoaded(file), 0u);
    return testing_support::ReadFile(file);
  }
};

TEST_F(SubjectObjectFilesTest, IniKeysLoadWithDefaultsAndRoundTripToTheSameFile) {
  cSubjectObject well;
  ASSERT_TRUE(LoadSection(well, "map.ini", "Well"));
  EXPECT_STREQ(well.workerTypeName.c_str(), "Warrior");
  EXPECT_EQ(well.workerType, 0u);  // resolved at the link
  well.AfterLoad();
  EXPECT_EQ(well.workerType, kNameWarrior);
  EXPECT_EQ(well.operationTimes.GetTime(kOperationRepair), 3000);
  EXPECT_EQ(well.operationTimes.GetTime(kOperationNone), 0);  // a missing time reads 0
  EXPECT_EQ(well.operationTimes.GetCost(kOperationRepair)[kResourceFood], 7);
  EXPECT_EQ(well.personVisibleState, 2);  // files count from 1
  EXPECT_STREQ(well.GetNameKey(), "OBJ_WELL");
  EXPECT_EQ(std::u16string(well.GetDisplayName()), u"Brunnen \u00FC");
  EXPECT_TRUE(well.deleteOnGamePlayFinished);
  EXPECT_EQ(well.GetCursor(), 4);
  EXPECT_STREQ(well.refusalSounds.Slot(0)->sound.c_str(), "cant_text");
  well.SetFinished(true);
  // A finished object gives cursor 0, whatever its file set.
  EXPECT_EQ(well.GetCursor(), 0);

  cSubjectObject plain;
  ASSERT_TRUE(LoadSection(plain, "map.ini", "Plain"));
  plain.AfterLoad();
  EXPECT_EQ(plain.workerType, 0u);
  // The file counts from 1, so its 0 has no index below it and reads as 8 instead of -1.
  EXPECT_EQ(plain.personVisibleState, 8);
  EXPECT_EQ(plain.GetCursor(), 0);
  EXPECT_EQ(std::u16string(plain.GetDisplayName()), u"");
  EXPECT_FALSE(plain.LoadFromIni("map.ini", ""));

  const std::string first = SavedIni(well, "first.ini");
  ClearIniCache();  // read back from the file on disk
  cSubjectObject again;
  ASSERT_TRUE(LoadSection(again, "first.ini", "Well"));
  // Comparing whole files catches a key that changes or vanishes on the second trip. One lost in
  // both saves would go unseen, so the lines of the first file are checked as well.
  EXPECT_EQ(SavedIni(again, "second.ini"), first);
  for (const char* line :
       {"workerType=Warrior", "Person_Repair_Time=3000", "Person_Repair_Time_Food=7",
        "Person_Build_Time_Gold=2", "personVisibleState=3", "name=OBJ_WELL",
        "deleteOnGamePlayFinished=1", "cursor=4"})
    EXPECT_NE(first.find(line), std::string::npos) << line;
  // No tag: nothing is written.
  cSubjectObject untagged;
  untagged.SaveToIni("third.ini");
  EXPECT_EQ(SaveIniIfLoaded("third.ini"), 0u);
}

TEST_F(SubjectObjectFilesTest, BinaryRecordRoundTripsAndNamesItsOwnRefusalSound) {
  cSubjectObject well;
  ASSERT_TRUE(LoadSection(well, "map.ini", "Well"));
  // Read back as unsigned, the byte would give 253.
  well.cursor = -3;  // one signed byte in the record
  const std::vector<uint8_t> first = Record(well);
  cSubjectObject again;
  ASSERT_TRUE(LoadRecord(again, first, first.size()));
  EXPECT_STREQ(again.workerTypeName.c_str(), "Warrior");
  EXPECT_EQ(again.operationTimes.GetTime(kOperationRepair), 3000);
  EXPECT_EQ(again.operationTimes.GetCost(kOperationBuild)[kResourceGold], 2);
  EXPECT_EQ(again.personVisibleState, 2);
  EXPECT_EQ(std::u16string(again.GetDisplayName()), u"Brunnen \u00FC");
  EXPECT_TRUE(again.deleteOnGamePlayFinished);
  EXPECT_EQ(again.cursor, -3);
  // The same sounds file as for the ini form, but its [canDoOperation] section.
  EXPECT_STREQ(again.refusalSounds.Slot(0)->sound.c_str(), "cant_bin");
  EXPECT_EQ(Record(again), first);
}

TEST_F(SubjectObjectFilesTest, TruncatedAndCorruptedRecordsFailCleanly) {
  cSubjectObject well;
  ASSERT_TRUE(LoadSection(well, "map.ini", "Well"));
  const std::vector<uint8_t> bytes = Record(well);
  // Runs from the empty record to one byte short of the whole. No such length may load, and the
  // refusal sound must stay unset after the failure.
  for (size_t size = 0; size < bytes.size(); ++size) {
    cSubjectObject cut;
    EXPECT_FALSE(LoadRecord(cut, bytes, size)) << size;
    EXPECT_STREQ(cut.refusalSounds.Slot(0)->sound.c_str(), "") << size;
  }
  // Damaged bytes anywhere: whatever the fields read as, the object loads
  // without harm and can be linked, stepped, drawn and saved.
  for (size_t at = 0; at < bytes.size(); ++at) {
    std::vector<uint8_t> broken = bytes;
    // The mask is not zero, so the byte is sure to change, one position in each pass.
    broken[at] = static_cast<uint8_t>(broken[at] ^ 0xA5);
    Map::ObjectPtr object = Map::MakeMapObject<cSubjectObject>(nullptr);
    auto& subject = static_cast<cSubjectObject&>(*object);
    BinReader reader;
    reader.Assign(broken.data(), broken.size());
    reader.ReadString();
    reader.ReadString();
    // The result is ignored, because a damaged record may load or fail; what follows has to work
    // in both cases.
    subject.LoadBinary(reader);
    subject.AfterLoad();
    Record(subject);
    // The map takes ownership here, so the subject reference is not used after this line.
    map_->AddObject(std::move(object));
  }
  // By now the map holds one damaged object for each byte of the record, and all of them are
  // stepped and drawn together.
  map_->Animate(25);
  map_->Update(25);
  DrawnVertices([&] { map_->Draw(); });
}

TEST_F(SubjectObjectFilesTest, IndirectObjectsAddTheirSoundsAndChildList) {
  cIndirectSubjectObject ice;
  ASSERT_TRUE(LoadSection(ice, "map.ini", "Ice"));
  EXPECT_STREQ(ice.objectSounds.Slot(0)->sound.c_str(), "crack");
  // The section has no childScript key, so this is the default; the save below writes it out all
  // the same.
  EXPECT_STREQ(ice.GetChildScriptFile(), "data/bonus/icons.ini");
  const std::string first = SavedIni(ice, "first.ini");
  EXPECT_NE(first.find("childScript=data/bonus/icons.ini"), std::string::npos);
  ClearIniCache();
  cIndirectSubjectObject again;
  ASSERT_TRUE(LoadSection(again, "first.ini", "Ice"));
  EXPECT_EQ(SavedIni(again, "second.ini"), first);

  // The record holds nothing of its own; the sounds come from the subType.
  const std::vector<uint8_t> record = Record(ice);
  cSubjectObject plain;
  ASSERT_TRUE(LoadSection(plain, "map.ini", "Ice"));
  // A plain object loaded from the same section gives identical bytes, which shows that the
  // indirect class adds nothing to the record.
  EXPECT_EQ(Record(plain), record);
  cIndirectSubjectObject fromRecord;
  ASSERT_TRUE(LoadRecord(fromRecord, record, record.size()));
  EXPECT_STREQ(fromRecord.objectSounds.Slot(0)->sound.c_str(), "crack");
  EXPECT_EQ(Record(fromRecord), record);
  cIndirectSubjectObject cut;
  // One missing byte is enough to fail the load, and the subType's sounds are then not loaded
  // either.
  EXPECT_FALSE(LoadRecord(cut, record, record.size() - 1));
  EXPECT_STREQ(cut.objectSounds.Slot(0)->sound.c_str(), "");
}

}  // namespace
