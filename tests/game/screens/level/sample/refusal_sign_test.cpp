// What a person sees over an object they order on the sample's levels: the
// yes sign when the order is taken, and, in the Normal mode, the refusal
// sign when every worker is busy, drawn over the object where the click
// was, with nothing paid and nothing queued, each holding its full picture
// once it has played; the signs over the smoke of an evil stone or a totem;
// the check of a plan's click sees the sign's picture, and a sign without
// its animation is logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_level_test.h"
#include "campaign_plan.h"
#include "engine/core/sound/sound.h"
#include "engine/core/sound/sound_calls.h"
#include "engine/ui/ui_input.h"
#include "game/levels/model/model_links.h"
#include "game/levels/workers/workers_controller.h"
#include "game/objects/subject_object.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/game_sound_recorder.h"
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
  // Where the object's signs are centred: the middle of its click box.
  static IntPair SignPoint(const Map::cObject& object) {
    const IntPair at = object.GetIntPosition(), offset = object.GetBoundOffset();
    return {at.x + offset.x, at.y + offset.y};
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
    const IntPair at = SignPoint(object);
    const int half = sample_level::kSignSize / 2;
    int count = 0;
    for (int y = at.y - half; y < at.y + half; ++y)
      for (int x = at.x - half; x < at.x + half; ++x)
        if (x >= 0 && y >= 0 && x < 1024 && y < 768 && near(PixelAt(x, y), colour)) ++count;
    return count;
  }
  // The sign's picture on the finished frame: its pixels composed in the
  // rectangle it shows in.
  struct SignPicture {
    std::vector<uint32_t> pixels;
    CapturedPicture at;
    int Shown() const {
      return static_cast<int>(
          std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p >> 24 != 0; }));
    }
    bool operator==(const SignPicture& o) const {
      return pixels == o.pixels && at.left == o.at.left && at.top == o.at.top &&
             at.right == o.at.right && at.bottom == o.at.bottom;
    }
  };
  static SignPicture SignOnFrame(const Map::cSubjectObject& object, bool yes) {
    const catalogue_test::FrameSight frame;
    const CSprite* sprite = (yes ? object.yesSign : object.noSign).GetSprite();
    SignPicture sign{{}, frame.OfSign(object, sprite).picture};
    const DrawOwner owner{&object, DrawOwnerKind::kMapObject};
    const CapturedPicture& p = sign.at;
    sign.pixels = frame.Capture().Compose(
        [&](size_t, const CapturedDraw& draw) {
          return draw.owner == owner && draw.sprite == sprite;
        },
        p.left, p.top, p.right - p.left, p.bottom - p.top);
    return sign;
  }
  // Of the opaque pixels of the object's sign on the finished frame, those
  // its own smoke (its particles) reaches, and those of them whose colour
  // the smoke changes: the sign lies under it there.
  struct SignOverSmoke {
    int overlap = 0, under = 0;
  };
  static SignOverSmoke SignOverItsSmoke(const Map::cSubjectObject& object, bool yes) {
    const catalogue_test::FrameSight frame;
    const CSprite* sprite = (yes ? object.yesSign : object.noSign).GetSprite();
    const CapturedPicture p = frame.OfSign(object, sprite).picture;
    const DrawOwner owner{&object, DrawOwnerKind::kMapObject};
    const auto sign = [&](size_t, const CapturedDraw& d) {
      return d.owner == owner && d.sprite == sprite;
    };
    const auto smoke = [&](size_t, const CapturedDraw& d) {
      return d.owner == owner && d.origin == DrawOrigin::kRaw;
    };
    const DrawCapture& capture = frame.Capture();
    const int w = p.right - p.left, h = p.bottom - p.top;
    const std::vector<uint32_t> signs = capture.Compose(sign, p.left, p.top, w, h);
    const std::vector<uint32_t> smokes = capture.Compose(smoke, p.left, p.top, w, h);
    const std::vector<uint32_t> both =
        capture.Compose([&](size_t i, const CapturedDraw& d) { return sign(i, d) || smoke(i, d); },
                        p.left, p.top, w, h);
    SignOverSmoke seen;
    for (size_t i = 0; i < signs.size(); ++i) {
      if (signs[i] >> 24 != 0xFF || smokes[i] >> 24 == 0) continue;
      ++seen.overlap;
      seen.under += both[i] != signs[i];
    }
    return seen;
  }
  // The sign plays to its full picture, and a person sees that picture stay
  // once its animation is over.
  void ExpectTheSignHoldsItsEnd(const Map::cSubjectObject& object, bool yes) {
    const Sign animated = yes ? Sign::kYesAnimated : Sign::kNoAnimated;
    SignPicture end;
    int fullest = 0;
    for (int i = 0; i < 40 && object.GetSignToDraw() == animated; ++i) {
      end = SignOnFrame(object, yes);
      fullest = std::max(fullest, end.Shown());
      Steps(1);
    }
    ASSERT_EQ(object.GetSignToDraw(), yes ? Sign::kYesHeld : Sign::kNoHeld);
    const SignPicture held = SignOnFrame(object, yes);
    EXPECT_EQ(end.Shown(), fullest) << "the sign does not end full grown";
    EXPECT_TRUE(held == end) << "the held sign shows " << held.Shown() << " pixels over "
                             << held.at.left << "," << held.at.top << " to " << held.at.right << ","
                             << held.at.bottom << "; it ended on " << end.Shown() << " over "
                             << end.at.left << "," << end.at.top << " to " << end.at.right << ","
                             << end.at.bottom;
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
      ExpectTheSignHoldsItsEnd(*object, true);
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
    ExpectTheSignHoldsItsEnd(*object, false);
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

// The totem and the evil stone breathe a dark smoke over themselves: the
// sign that answers a click on them shows over it, where a person sees it
// (the smoke is their own, and the frame shows it over the sign's place).
TEST_F(RefusalSign, TheSignOverASmokingStoneShowsOverItsSmoke) {
  struct Smoking {
    int level;
    // Knocked down first: the totem that holds the fog over the stone.
    const char* before;
    const char* clicked;
  };
  constexpr Smoking kSmoking[] = {{18, nullptr, "Totem1"}, {26, "Totem1", "Stone1"}};
  for (const Smoking& smoking : kSmoking) {
    // The sanitizer build looks at the stone under its breath.
    if (testing_support::kSanitizedBuild && smoking.level != 26) continue;
    SCOPED_TRACE("level " + std::to_string(smoking.level));
    ForgetPlayers();
    Flags(smoking.level);
    StartPictures();
    EnterLevel({kEventActionCompleted});
    PassUntilReady();
    if (smoking.before) {
      ASSERT_TRUE(catalogue_test::ClickOn(smoking.before));
      ASSERT_TRUE(StepUntil([&] { return journal.Count(kEventActionCompleted) > 0; }, 800));
      // The fog lifts from the stone, and the workers come home.
      ASSERT_TRUE(StepUntil([] { return FreeWorkers() > 0; }, 800));
      Steps(120);
    }
    Map::cSubjectObject* object = Subject(smoking.clicked);
    ASSERT_NE(object, nullptr);
    // The stone itself shows under its breath: the red of its eyes or cracks.
    SavePicture(("smoking_stone_" + std::to_string(smoking.level) + ".png").c_str());
    const CapturedPicture picture = catalogue_test::PictureOf(*object);
    int red = 0;
    for (int y = picture.top; y < picture.bottom; ++y)
      for (int x = picture.left; x < picture.right; ++x) {
        const uint32_t p = PixelAt(x, y);
        red += static_cast<int>(p >> 16 & 0xFF) - static_cast<int>(p >> 8 & 0xFF) > 60 ? 1 : 0;
      }
    EXPECT_GT(red, 40) << smoking.clicked << " is hidden under its smoke";
    ASSERT_TRUE(catalogue_test::ClickOn(*object));
    // Taken, or refused (level 18's totem stands beyond the broken bridge).
    const Sign sign = object->GetSignToDraw();
    ASSERT_TRUE(sign == Sign::kYesAnimated || sign == Sign::kNoAnimated);
    // While the sign grows in, its smoke rises over where it shows, and the
    // sign shows over it in every frame.
    int overlap = 0;
    for (int i = 0; i < 10; ++i) {
      const SignOverSmoke seen = SignOverItsSmoke(*object, sign == Sign::kYesAnimated);
      overlap += seen.overlap;
      EXPECT_EQ(seen.under, 0) << "of " << seen.overlap << " pixels of the sign its smoke reaches, "
                               << seen.under << " lie under the smoke, " << i
                               << " steps after the click";
      Steps(1);
    }
    EXPECT_GT(overlap, 200) << "its smoke does not rise over the sign";
    SavePicture(("sign_over_smoke_" + std::to_string(smoking.level) + ".png").c_str());
    EXPECT_GT(Signs(*object, sign == Sign::kYesAnimated ? sample_level::kSignYesColour
                                                        : sample_level::kSignNoColour),
              300)
        << smoking.clicked;
    StopGame();
  }
}

// Level 27's snowball, which two free workers push: clicked while the big
// spider keeps them busy, it shows the refusal sign over itself, queues nothing
// and takes nothing from the store; clicked once they are free, the yes sign.
TEST_F(RefusalSign, TheSnowballAnswersAClickWithItsSigns) {
  ForgetPlayers();
  Flags(27);
  StartPictures();
  EnterLevel({});
  PassUntilReady();
  ASSERT_EQ(GetPlayerProfile().mode, kGameModeNormal);
  ASSERT_TRUE(catalogue_test::ClickOn("Spider1"));
  ASSERT_TRUE(StepUntil([] { return FreeWorkers() < 2; }, 400));
  Map::cSubjectObject* ball = Subject("Ball1");
  ASSERT_NE(ball, nullptr);
  const ResourceAmounts before = GetResourceStore()->amounts;
  ASSERT_TRUE(catalogue_test::ClickOn(*ball));
  EXPECT_EQ(ball->refusalCount, 1);
  EXPECT_EQ(ball->GetSignToDraw(), Sign::kNoAnimated);
  EXPECT_FALSE(Game::GetModelOperationsQueue()->Contains(ball->GetId()));
  EXPECT_TRUE(GetResourceStore()->amounts == before) << "nothing is paid";
  Steps(10);
  SavePicture("refusal_sign_27_snowball.png");
  EXPECT_GT(Signs(*ball, sample_level::kSignNoColour), 300);
  // The spider driven off, its workers come home; the push is taken.
  ASSERT_TRUE(StepUntil([] { return FreeWorkers() >= 2; }, 2400));
  ASSERT_TRUE(StepUntil([&] { return ball->GetSignToDraw() == Sign::kNone; }, 80));
  ASSERT_TRUE(catalogue_test::ClickOn(*ball));
  EXPECT_EQ(ball->GetSignToDraw(), Sign::kYesAnimated);
  Steps(10);
  SavePicture("refusal_sign_27_snowball_yes.png");
  EXPECT_GT(Signs(*ball, sample_level::kSignYesColour), 300);
  StopGame();
}

// Level 50's well lies beyond the pass its trolls close: clicked before they
// are fed, it is refused with the sign over it, clear of the trolls' cloud,
// and the trolls that close the way stand drawn in the pass.
TEST_F(RefusalSign, ThePassClosedByTrollsRefusesTheWellInSight) {
  ForgetPlayers();
  Flags(50);
  StartPictures();
  EnterLevel({kEventTrollCloudGone});
  PassUntilReady();
  ASSERT_TRUE(StepUntil([&] { return journal.Count(kEventTrollCloudGone) > 0; }, 800));
  Map::cSubjectObject* well = Subject("Well");
  ASSERT_NE(well, nullptr);
  ASSERT_TRUE(catalogue_test::ClickOn(*well));
  EXPECT_EQ(well->GetSignToDraw(), Sign::kNoAnimated);
  Steps(10);
  SavePicture("refusal_sign_50_well.png");
  EXPECT_GT(Signs(*well, sample_level::kSignNoColour), 300);
  for (const char* tag : {"Troll1", "Troll2"})
    EXPECT_TRUE(catalogue_test::PictureOf(*Tagged(tag)).Shown()) << tag;
  StopGame();
}

// An object that highlights under the pointer answers a click on it: the
// objects that can take no order at that moment either do not highlight
// (the pointer passes through them) or answer with the refusal sign drawn
// over them, nothing queued, and one that waits for something says what in
// its hint window, under the resting pointer. Each case is met as a person
// meets it, after the moves before it.
enum class Pointed {
  // Highlights; a click is refused with the sign.
  kRefused,
  // Neither highlights nor takes the click.
  kPassedThrough,
  // Ordered under the resting pointer, it lets go of the highlight once it
  // takes no more clicks.
  kLetGo,
  // Highlights; a building with nothing left to build, mend or upgrade
  // answers a click with its own sound, neither an order nor a sign.
  kSounded,
};
struct PointedCase {
  int level;
  std::vector<campaign::Move> before;
  const char* tag;
  Pointed answer;
  // What a refused object's hint window says it waits for (null: nothing
  // to say).
  const char* says = nullptr;
};

class PointedObjects : public RefusalSign {
 protected:
  static void Point(IntPair at) {
    UIDispatchMouseMove(0, static_cast<int64_t>(static_cast<uint16_t>(at.x)) |
                               static_cast<int64_t>(static_cast<uint16_t>(at.y)) << 16);
  }
  void Check(const PointedCase& pointed) {
    const std::string name = "level " + std::to_string(pointed.level) + " " + pointed.tag;
    SCOPED_TRACE(name);
    ForgetPlayers();
    Flags(pointed.level);
    StartPictures();
    EnterLevel({});
    PassUntilReady();
    ASSERT_TRUE(RunPlan(pointed.before, 8));
    StepUntil([&] { return !PassTipsAndDialogs(); }, 400);
    Map::cObject* object = Tagged(pointed.tag);
    ASSERT_NE(object, nullptr);
    const CapturedPicture picture = catalogue_test::PictureOf(*object);
    ASSERT_TRUE(picture.Shown());
    const IntPair at{picture.centreX, picture.centreY};
    Point(at);
    Steps(2);
    auto* subject = dynamic_cast<Map::cSubjectObject*>(object);
    const std::string file =
        "pointed_" + std::to_string(pointed.level) + "_" + pointed.tag + ".png";
    switch (pointed.answer) {
      case Pointed::kRefused: {
        ASSERT_NE(subject, nullptr);
        EXPECT_TRUE(object->IsHighlighted());
        ASSERT_EQ(catalogue_test::ObjectForClick(at), object);
        const int32_t refusals = subject->refusalCount;
        Click(at.x, at.y);
        EXPECT_EQ(subject->refusalCount, refusals + 1) << "the click is not answered";
        EXPECT_FALSE(Game::GetModelOperationsQueue()->Contains(object->GetId()));
        Steps(10);
        SavePicture(file.c_str());
        EXPECT_GT(Signs(*subject, sample_level::kSignNoColour), 300) << "no refusal sign drawn";
        if (pointed.says) {
          // The hint window faded in under the resting pointer.
          Steps(14);
          SavePicture(("pointed_" + std::to_string(pointed.level) + "_" + pointed.tag + "_hint.png")
                          .c_str());
          const catalogue_test::FrameSight frame;
          std::string read;
          for (const catalogue_test::HintLine& line : catalogue_test::HintLinesSeen(frame))
            if (line.name == "Status" || line.name == "OperationStatus") {
              read = line.text;
              EXPECT_TRUE(line.inFrame) << "the reason runs out of the hint window";
            }
          EXPECT_EQ(read, pointed.says) << "nothing says why it is refused";
        }
        break;
      }
      case Pointed::kPassedThrough:
        EXPECT_FALSE(object->IsHighlighted());
        EXPECT_NE(catalogue_test::ObjectForClick(at), object) << "a click reaches it";
        SavePicture(file.c_str());
        break;
      case Pointed::kLetGo: {
        ASSERT_NE(subject, nullptr);
        EXPECT_TRUE(object->IsHighlighted());
        Click(at.x, at.y);
        ASSERT_EQ(subject->GetSignToDraw(), Map::cSubjectObject::Sign::kYesAnimated);
        ASSERT_TRUE(StepUntil([&] { return !object->HasFlag(Map::kFlagClickable); }, 800));
        Steps(1);
        SavePicture(file.c_str());
        EXPECT_FALSE(object->IsHighlighted()) << "still highlighted, and a click passes through";
        break;
      }
      case Pointed::kSounded: {
        ASSERT_NE(subject, nullptr);
        EXPECT_TRUE(object->IsHighlighted());
        ASSERT_EQ(catalogue_test::ObjectForClick(at), object);
        RecordingGameSoundOutput heard;
        Click(at.x, at.y);
        Steps(2);
        EXPECT_FALSE(Game::GetModelOperationsQueue()->Contains(object->GetId()));
        const std::vector<std::string> names = heard.Names();
        EXPECT_TRUE(std::find(names.begin(), names.end(), sample_level::kBuildingCompleteSound) !=
                    names.end())
            << "the click is not answered: no sound";
        // The sound the click asks for is one the sample's sounds hold.
        const SoundHandle sound =
            sndGetSound(sample_level::kBuildingCompleteSound, kSoundGroupSounds);
        EXPECT_TRUE(sndIsValid(sound)) << "no such sound";
        sndFree(sound);
        break;
      }
    }
    StopGame();
  }
};

TEST_F(PointedObjects, AnObjectThatHighlightsAnswersAClick) {
  using campaign::Click;
  using campaign::ClickUntil;
  using campaign::Wait;
  // Level 36's brothers break the walls before the dragon (asleep under his
  // dome until the water brother's rain).
  const std::vector<campaign::Move> walls = {ClickUntil("FireBrother", kEventOpenDialog), Wait(100),
                                             Click("StoneBrother", 120), Click("AirBrother", 240),
                                             Wait(400)};
  const PointedCase kCases[] = {
      // Work under way: level 36's fire brother being freed.
      {36, {ClickUntil("FireBrother", kEventOpenDialog)}, "FireBrother", Pointed::kRefused},
      {36, {}, "Dome", Pointed::kPassedThrough},
      {36, walls, "Dragon", Pointed::kRefused, "The dome shields him: thaw the ice."},
      {36, walls, "WaterBrother", Pointed::kRefused, "He acts once the dome has fallen."},
      {36, {}, "StoneBrother", Pointed::kLetGo},
      {28,
       {ClickUntil("Well", kEventActionCompleted, "Well"),
        ClickUntil("FireRoses", kEventActionCompleted, "FireRoses"), Wait(4)},
       "FireRoses",
       Pointed::kPassedThrough},
      {27, {}, "Man1", Pointed::kRefused},
      {27, {}, "Stone1", Pointed::kRefused},
      {52, {}, "Rollo", Pointed::kPassedThrough},
      // Level 18's barn has no upgrades.
      {18, {}, "Barn1", Pointed::kSounded},
  };
  // The sanitizer build looks at one case of each answer.
  for (const PointedCase& pointed : kCases)
    if (!testing_support::kSanitizedBuild || std::string(pointed.tag) == "Man1" ||
        std::string(pointed.tag) == "StoneBrother" || std::string(pointed.tag) == "FireRoses" ||
        std::string(pointed.tag) == "Barn1")
      Check(pointed);
}

}  // namespace refusal_sign
