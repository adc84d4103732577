#pragma once
// The decor's tests: the effects' fixture (factory, fog, map, a small
// particle registry) with the decor's classes registered, the weather's and
// trees' particle effects, a journal of the decor's events, sections loaded
// through the factory as the level loader does, records read back into new
// objects, and the fog made full or clear.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "engine/anim/fx/pyro_manager.h"
#include "game/objects/decor/register_decor.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_log.h"

namespace decor_test {

inline constexpr char kDecorRegistry[] =
    "[Puff]\nname=data/fx/puff.pyro\n"
    "[Stream]\nname=data/fx/stream.pyro\n"
    "[Rain]\nname=data/fx/stream.pyro\n"
    "[SnowOnMap]\nname=data/fx/stream.pyro\n"
    "[MagicTree]\nname=data/fx/stream.pyro\n";

class DecorTest : public effects_test::EffectsTest {
 public:
  // "[tag]\ntype=...\nsubType=...\nx=..\ny=..\n" + more.
  static std::string Section(const std::string& tag, const std::string& type,
                             const std::string& subType, const std::string& more = "", int x = 400,
                             int y = 300) {
    return "[" + tag + "]\ntype=" + type + "\nsubType=" + subType + "\nx=" + std::to_string(x) +
           "\ny=" + std::to_string(y) + "\n" + more;
  }

 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    WriteIni("data/fx/pyroeffects.ini", kDecorRegistry);
    FxManager::cPyroManager::Reset();
    FxManager::cPyroManager::BuildRegistry();
    Map::RegisterDecorClasses();
    journal.emplace(std::initializer_list<int>{kEventRainStarted, kEventRainStopped,
                                               kEventSnowfallStarted, kEventSnowfallStopped,
                                               kEventTreeStateChanged});
  }
  void TearDown() override {
    journal.reset();
    EffectsTest::TearDown();
  }

  // Every section of the text made by the factory and added in order, then
  // all linked in that order, as the level loader does; the objects made.
  std::vector<Map::cObject*> LoadSections(const std::string& ini,
                                          const std::vector<std::string>& sections) {
    WriteIni("map.ini", ini);
    std::vector<Map::cObject*> out;
    for (const std::string& section : sections) {
      MapObjectList made;
      GetObjectFactory()->CreateFromIni("map.ini", section.c_str(), made, {0, 0});
      EXPECT_EQ(made.size(), 1u) << section;
      for (Map::ObjectPtr& each : made) {
        out.push_back(each.get());
        map_->AddObject(std::move(each));
      }
    }
    for (Map::cObject* object : out) object->AfterLoad();
    return out;
  }

  static std::vector<uint8_t> Record(Map::cObject& object) {
    BinWriter writer;
    object.SaveBinary(writer);
    return writer.Bytes();
  }
  // A new T read from the record (type and subType strings first), added to
  // the map and linked.
  template <class T>
  T* FromRecord(const std::vector<uint8_t>& record, bool link = true) {
    BinReader reader;
    reader.Assign(record.data(), record.size());
    auto object = Map::MakeMapObject<T>(nullptr);
    T* raw = static_cast<T*>(object.get());
    const std::string type = reader.ReadString();
    raw->SetType(type.c_str());
    raw->SetSubType(reader.ReadString());
    EXPECT_TRUE(raw->LoadBinary(reader));
    EXPECT_EQ(reader.Remaining(), 0);
    map_->AddObject(std::move(object));
    if (link) raw->AfterLoad();
    return raw;
  }

  // The whole fog full, or clear.
  static void FillFog(float density) {
    testing_support::MapBinWriter writer;
    writer.FillFog(density);
    const std::vector<uint8_t> tail = writer.TailBytes();
    BinReader reader;
    reader.Assign(tail.data(), tail.size());
    reader.SetCursor(static_cast<int>(tail.size()) - Map::cFog::kFileBytes);
    GetFog()->LoadFromStream(1, &reader);
  }

  int Count(int id) const { return journal->Count(id); }
  // Steps until the event count of `id` reaches n; the ms it took, or -1.
  int32_t MsUntilEvent(int id, int n, int32_t limit) {
    for (int32_t t = 0; t <= limit; t += 25) {
      if (Count(id) >= n) return t;
      Step();
    }
    return -1;
  }

  static std::string GameLogText() {
    GameLogFlush();
    return testing_support::ReadFile("log.txt");
  }
  static int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  std::optional<effects_test::Journal> journal;
};

}  // namespace decor_test
