// What a person sees over an object they order on the sample's levels: the
// yes sign when the order is taken, and, in the Normal mode, the refusal
// sign when every worker is busy, drawn over the object where the click
// was, with nothing paid and nothing queued; the check of a plan's click
// sees the sign's picture, and a sign without its animation is logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_level_test.h"
#include "game/levels/model/model_links.h"
#include "game/levels/workers/workers_controller.h"
#include "game/objects/subject_object.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/resource_store.h"
#include "sample_level_files.h"
#include "support/test_support.h"

namespace refusal_sign {

using campaign_test::CampaignLevelTest;
using Sign = Map::cSubjectObject::Sign;

class RefusalSign : public CampaignLevelTest {
 protected:
  Map::cSubjectObject* Subject(const char* tag) {
    return dynamic_cast<Map::cSubjectObject*>(Tagged(tag));
  }
  static int FreeWorkers() {
    Game::cWorkersController* workers = Game::GetLevelWorkers();
    return workers ? workers->CountFreePersons(0, false) : -1;
  }
  // Pixels of the last picture near the sign's `colour` in the sign's box
  // over the object.
  int Signs(const Map::cSubjectObject& object, uint32_t colour) const {
    const auto near = [](uint32_t a, uint32_t b) {
      for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -24 || d > 24) return false;
      }
      return true;
    };
    const IntPair at = object.GetIntPosition();
    const int half = sample_level::kSignSize / 2;
    int count = 0;
    for (int y = at.y - half; y < at.y + half; ++y)
      for (int x = at.x - half; x < at.x + half; ++x)
        if (x >= 0 && y >= 0 && x < 1024 && y < 768 && near(PixelAt(x, y), colour)) ++count;
    return count;
  }
};

// The levels where a person met a silent refusal: two orders keep both
// workers busy, and a third is given meanwhile.
struct BusyLevel {
  int level;
  const char* busy[2];
  const char* refused;
};
constexpr BusyLevel kBusyLevels[] = {
    {2, {"Mine1", "Mine2"}, "Farm1"},
    {3, {"Mine1", "GoldMine1"}, "Farm1"},
    {7, {"Crack1", "Mine1"}, "Sack1"},
};

TEST_F(RefusalSign, AnOrderWhileEveryWorkerIsBusyShowsTheNoSignWhereTheClickWas) {
  for (const BusyLevel& busy : kBusyLevels) {
    SCOPED_TRACE("level " + std::to_string(busy.level));
    ForgetPlayers();
    Flags(busy.level);
    StartPictures();
    EnterLevel({});
    PassUntilReady();
    ASSERT_EQ(GetPlayerProfile().mode, kGameModeNormal);
    for (const char* tag : busy.busy) {
      Map::cSubjectObject* object = Subject(tag);
      ASSERT_NE(object, nullptr) << tag;
      const IntPair at = object->GetIntPosition();
      Click(at.x, at.y);
      EXPECT_EQ(object->GetSignToDraw(), Sign::kYesAnimated) << tag;
      EXPECT_EQ(object->refusalCount, 0) << tag;
      Steps(10);
      SavePicture(("refusal_sign_" + std::to_string(busy.level) + "_yes.png").c_str());
      EXPECT_GT(Signs(*object, sample_level::kSignYesColour), 200) << tag;
    }
    ASSERT_TRUE(StepUntil([] { return FreeWorkers() == 0; }, 200));

    Map::cSubjectObject* object = Subject(busy.refused);
    ASSERT_NE(object, nullptr);
    const int32_t id = object->GetId();
    SavePicture(("refusal_sign_" + std::to_string(busy.level) + "_before.png").c_str());
    EXPECT_LT(Signs(*object, sample_level::kSignNoColour), 20);
    const ResourceAmounts before = GetResourceStore()->amounts;
    const IntPair at = object->GetIntPosition();
    Click(at.x, at.y);
    EXPECT_EQ(object->refusalCount, 1);
    EXPECT_EQ(object->GetSignToDraw(), Sign::kNoAnimated);
    EXPECT_FALSE(Game::GetModelOperationsQueue()->Contains(id));
    EXPECT_EQ(object->operation.state, Game::PersonOperation::kIdle);
    EXPECT_TRUE(GetResourceStore()->amounts == before) << "nothing is paid";
    // A moment later the sign has grown in, over the object.
    Steps(10);
    SavePicture(("refusal_sign_" + std::to_string(busy.level) + ".png").c_str());
    EXPECT_GT(Signs(*object, sample_level::kSignNoColour), 300);
    // It stays a moment after its animation, then goes.
    ASSERT_TRUE(StepUntil([&] { return object->GetSignToDraw() == Sign::kNone; }, 80));
    StopGame();
  }
}

// The answer check of a plan's click sees the sign's picture on the
// finished frame: the yes sign over the ordered mine is seen; under an
// opaque picture drawn after the mine it is not; without its animation it
// has no picture, and the game's log says the sign is missing.
TEST_F(RefusalSign, TheAnswerCheckSeesTheSignsPictureAndAMissingSignIsLogged) {
  struct Spoilt {
    const char* what;
    const char* file;
    const char* from;
    const char* to;
    const char* fault;
  };
  const Spoilt cases[] = {
      {"as made", "data/maps/1/map.ini", "[Mine1]\n", "[Mine1]\n", ""},
      {"under an opaque picture", "data/maps/1/map.ini", "[Mine1]\n",
       "[Cover]\ntype=simple\nsubType=tree\nlayer=20\nx=760\ny=570\nanim0=sample_barn\n[Mine1]\n",
       "a person sees only 0% of the yes sign of Mine1, a building OreGenerator: it is under "
       "Cover, a simple tree"},
      {"without its animation", "data/animations.xml",
       "  <Animation id=\"Object_Sign_Yes\" path=\"data/anim/sign_yes.png\" period=\"320\" "
       "frames=\"4\" StickOnEnd=\"1\"/>\n",
       "", "the yes sign of Mine1, a building OreGenerator has no picture"},
  };
  for (const Spoilt& spoilt : cases) {
    SCOPED_TRACE(spoilt.what);
    ForgetPlayers();
    const std::string original = testing_support::ReadFile(Path(spoilt.file));
    std::string text = original;
    const size_t at = text.find(spoilt.from);
    ASSERT_NE(at, std::string::npos) << spoilt.from;
    text.replace(at, std::string(spoilt.from).size(), spoilt.to);
    Put(spoilt.file, text);
    Flags(1);
    LogClose();
    EnterLevel({});
    PassUntilReady();
    Map::cSubjectObject* mine = Subject("Mine1");
    ASSERT_NE(mine, nullptr);
    const ClickAnswer before = AnswerOf(*mine);
    const IntPair point = mine->GetIntPosition();
    Click(point.x, point.y);
    const ClickAnswer after = AnswerOf(*mine);
    EXPECT_TRUE(Answered(before, after));
    EXPECT_EQ(SignFault(*mine, before, after), spoilt.fault);
    const std::vector<std::string> log = EngineLogLines();
    const bool told = std::any_of(log.begin(), log.end(), [](const std::string& line) {
      return line.find("no \"Object_Sign_Yes\": the objects' yes signs are not drawn") !=
             std::string::npos;
    });
    EXPECT_EQ(told, std::string(spoilt.file) == "data/animations.xml");
    StopGame();
    Put(spoilt.file, original);
  }
}

}  // namespace refusal_sign
