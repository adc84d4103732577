// The player list: adding, finding, selecting and deleting players, the
// [Players] section, names in many scripts across a restart, and a save
// killed halfway.
#include "game/rules/progress/player_list.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "progress_fixture.h"

namespace {

// An ASCII text as UTF-16BE with its signature.
std::string Utf16BigEndian(const std::string& ascii) {
  std::string out = "\xFE\xFF";
  for (char c : ascii) {
    out += '\0';
    out += c;
  }
  return out;
}

// What a start reads of the current player: the Normal mode's highest level
// opened, level 1's stars and score, the levels won, and an option.
struct Progress {
  int levelMax = 2, stars = 3, score = 2140, won = 1;
  float music = 0.5f;
  bool operator==(const Progress&) const = default;
  friend void PrintTo(const Progress& p, std::ostream* out) {
    *out << "levelMax " << p.levelMax << ", stars " << p.stars << ", score " << p.score << ", won "
         << p.won << ", music " << p.music;
  }
};

class PlayerListTest : public progress_fixture::ProgressTest {
 protected:
  PlayerList& list = GetPlayerList();

  std::vector<std::u16string> Names() const {
    std::vector<std::u16string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list.At(i).name);
    return names;
  }
  void AddAll(std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names)
      ASSERT_TRUE(list.Add(name)) << PlayerList::GetNameUtf8({name});
  }
};

TEST_F(PlayerListTest, AddRefusesBadTakenAndSurplusNames) {
  AddAll({u"Ann", u"Bob", u"Jo Di"});
  const struct {
    const char16_t* name;
    const char* why;
  } refused[] = {
      {nullptr, "null"},
      {u"", "empty"},
      {u"Alexandra", "nine characters"},
      {u"bob", "differs only in case"},
      {u"JO DI", "differs only in case"},
      {u"Jo%20Di", "stored in the same section as Jo Di"},
      {u"Ann_Normal", "Ann's Normal section"},
      {u"ann_notime", "Ann's NoTime section"},
      {u" Cy", "leading blank"},
      {u"Cy ", "trailing blank"},
      {u"=Cy", "leading ="},
      {u"\"Cy", "leading quote"},
      {u"C\ny", "line break"},
      {u"C\xD800y", "lone surrogate"},
  };
  for (const auto& c : refused) EXPECT_FALSE(list.Add(c.name)) << c.why;
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ann", u"Bob", u"Jo Di"}));

  // A name whose mode section would be a player's own section is taken too.
  AddAll({u"D_Normal"});
  EXPECT_FALSE(list.Add(u"d"));
  EXPECT_TRUE(list.Contains(u"d"));
  EXPECT_EQ(list.FindByName(u"d"), -1);  // taken, but not a player

  // Eight characters outside the basic plane are eight characters.
  AddAll({u"😀😀😀😀😀😀😀😀", u"Zoë", u"Иван", u"李小龍"});
  EXPECT_EQ(list.Count(), 8);
  EXPECT_FALSE(list.Add(u"Ninth"));
  EXPECT_EQ(list.FindByName(u"иван"), -1);  // only ASCII letters fold
  EXPECT_EQ(list.FindByName(u"Иван"), 6);
  EXPECT_EQ(list.FindByName(u"JO di"), 2);
  EXPECT_EQ(list.FindByName(u"Alexandra"), -1);
  EXPECT_EQ(list.GetCurrent(), -1);                           // adding selects nothing
  EXPECT_FALSE(testing_support::FileExists(ProfGamePath()));  // and saves nothing
}

TEST_F(PlayerListTest, EntryOperations) {
  list.PushBack({u"A"});
  list.PushBack({u"B"});
  list.PushBack({u"C"});
  EXPECT_EQ(list.RemoveAt(1), 1);
  EXPECT_EQ(list.RemoveAt(2), -1);
  EXPECT_EQ(list.RemoveAt(-1), -1);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"C"}));
  EXPECT_EQ(list.At(5).name, u"");
  EXPECT_EQ(list.At(-1).Length(), 0);
}

TEST_F(PlayerListTest, SelectingSavesTheOldPlayerAndLoadsTheNew) {
  AddAll({u"Ann", u"Bob"});
  SetGlobalMapStarTotal(12);
  ASSERT_TRUE(list.SelectByName(u"ANN"));
  EXPECT_EQ(GetGlobalMapStarTotal(), 0);
  EXPECT_EQ(list.GetCurrent(), 0);
  EXPECT_EQ(list.GetProfile().name, "Ann");
  EXPECT_EQ(list.GetProfile().music, 0.7f);
  list.GetProfile().SetLevel(9, true);

  ASSERT_TRUE(list.Select(1));
  EXPECT_EQ(list.GetProfile().name, "Bob");
  EXPECT_EQ(list.GetProfile().Current().level, 1);
  ASSERT_TRUE(list.Select(0));
  EXPECT_EQ(list.GetProfile().Current().level, 9);
  EXPECT_FALSE(list.Select(2));
  EXPECT_FALSE(list.SelectByName(u"Cy"));
  EXPECT_EQ(list.GetCurrent(), 0);
}

TEST_F(PlayerListTest, DeletingMovesTheCurrentPlayer) {
  const struct {
    int current;
    int removed;
    int after;
    const char* profile;
  } cases[] = {
      {0, 0, 0, "Bob"},  // the next player
      {2, 2, 1, "Bob"},  // the one before
      {2, 0, 1, "Cy"},   // the same player
      {0, 2, 0, "Ann"},
  };
  for (const auto& c : cases) {
    Restart();
    WriteProfile("");
    list = PlayerList();
    AddAll({u"Ann", u"Bob", u"Cy"});
    ASSERT_TRUE(list.Select(c.current));
    ASSERT_TRUE(list.Delete(c.removed));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetCurrent(), c.after) << c.current << " " << c.removed;
    EXPECT_EQ(list.GetProfile().name, c.profile) << c.current << " " << c.removed;
  }
  EXPECT_FALSE(list.Delete(2));
}

TEST_F(PlayerListTest, DeletingRemovesOnlyThatPlayersSections) {
  AddAll({u"Ann", u"Anna", u"Bob"});
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(list.Select(i));
    ASSERT_TRUE(list.GetProfile().SelectMode(kGameModeMulticlick));
  }
  ASSERT_TRUE(list.Delete(0));
  const std::string text = ProfileText();
  EXPECT_EQ(text.find("[Ann]"), std::string::npos);
  EXPECT_EQ(text.find("[Ann_"), std::string::npos);
  EXPECT_NE(text.find("[Anna]"), std::string::npos);
  EXPECT_NE(text.find("[Anna_Multiclick]"), std::string::npos);
  EXPECT_NE(text.find("[Bob_Multiclick]"), std::string::npos);

  list.Delete(0);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.GetCurrent(), -1);
  EXPECT_FALSE(list.HasProfile());
  EXPECT_EQ(ProfileText(), "\xEF\xBB\xBF");
}

TEST_F(PlayerListTest, EightPlayersInManyScriptsSurviveARestart) {
  const std::vector<std::u16string> names = {
      u"Zoë", u"Иван", u"Ελένη", u"李小龍", u"سارا", u"John Doe", u"😀😀😀😀😀😀😀😀", u"[a=b];",
  };
  for (const std::u16string& name : names) ASSERT_TRUE(list.Add(name.c_str()));
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(list.Select(i));
    list.GetProfile().SetLevel(i + 2, true);
    list.GetProfile().SetLevelStars(i + 2, 3);
    list.GetProfile().music = 0.125f * static_cast<float>(i);
  }
  ASSERT_TRUE(list.Select(6));
  ASSERT_TRUE(list.Save());
  const std::string profile = ProfileText();
  const std::string profGame = ProfGameText();
  EXPECT_NE(profGame.find("\r\nplayer7=😀😀😀😀😀😀😀😀\r\n"), std::string::npos);

  Restart();
  ASSERT_TRUE(list.Load());
  EXPECT_EQ(Names(), names);
  EXPECT_EQ(list.GetCurrent(), 6);
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(list.Select(i));
    PlayerProfile& p = list.GetProfile();
    EXPECT_EQ(p.name, PlayerList::GetNameUtf8(list.At(i)));
    EXPECT_EQ(p.music, 0.125f * static_cast<float>(i)) << p.name;
    EXPECT_EQ(p.Mode(kGameModeNormal).level, i + 2) << p.name;
    EXPECT_EQ(p.Mode(kGameModeNormal).lp[i + 1], 3) << p.name;
  }
  ASSERT_TRUE(list.Select(6));
  ASSERT_TRUE(list.Save());
  EXPECT_EQ(ProfileText(), profile);
  EXPECT_EQ(ProfGameText(), profGame);
}

// Damaged [Players] sections: every player whose name can be shown is kept
// (cut to what can be shown, or numbered where it would share another's
// profile) and the current one chosen, each repair logged, the file as it was
// kept aside once, and the repaired list saved at once: a second start
// repairs nothing and finds the same list. Damage around the section's
// header (signatures, stray bytes, keys before any header) is the reader's to
// repair and say.
TEST_F(PlayerListTest, ADamagedListKeepsEveryPlayerItCanShow) {
  std::string thousands = "release=1\namount=10000\ncurrent=9999\n";
  for (int n = 1; n <= 10000; ++n)
    thousands += "player" + std::to_string(n) + "=P" + std::to_string(n) + "\n";
  std::string eightAndOneTwice = "release=1\namount=8\ncurrent=0\nplayer1=Zed\n";
  for (int n = 1; n <= 8; ++n)
    eightAndOneTwice += "player" + std::to_string(n) + "=P" + std::to_string(n) + "\n";
  const std::string bom = "\xEF\xBB\xBF";
  const std::string header = "[Players]\n";
  const std::string plain = "release=1\namount=1\nplayer1=Newcomer\ncurrent=0\n";
  const struct {
    std::string players;
    std::vector<std::u16string> names;
    int current;
    const char* logged;  // null: nothing to repair
    std::string profile = "";
    int level = 0;                       // of the current player, when not 0
    std::string before = "[Players]\n";  // what stands before the players' keys
  } cases[] = {
      {"release=1\namount=2\nplayer1=Ann\nplayer2=Bob\ncurrent=1\n", {u"Ann", u"Bob"}, 1, nullptr},
      {"release=1\namount=3\nplayer1=Ann\nplayer2=" + std::string(100000, 'Z') +
           "\nplayer3=Bob\ncurrent=1\n",
       {u"Ann", u"ZZZZZZZZ", u"Bob"},
       1,
       "player2 \"ZZZZZZZZZZ"},
      {"release=1\namount=3\nplayer1=A\x01"
       "B\xC2\x85"
       "C\nplayer2=../../etc/passwd\nplayer3=[a]%s%n\ncurrent=2\n",
       {u"ABC", u"../../et", u"[a]%s%n"},
       2,
       "player1 \"A\\x01B\\xC2\\x85C\" cannot be shown whole: kept as ABC"},
      {std::string("release=1\namount=2\nplayer1=New") + '\0' + "comer\nplayer2=Bob\ncurrent=0\n",
       {u"Newcomer", u"Bob"},
       0,
       "player1 \"New\\x00comer\" cannot be shown whole: kept as Newcomer"},
      {"release=1\namount=1\nplayer1=\x01\x02\ncurrent=0\n",
       {u"Player"},
       0,
       "has no character that can be shown: kept as Player"},
      {"release=1\namount=2\nplayer1=A\nplayer2=A_Normal\ncurrent=1\n",
       {u"A", u"A_Norma2"},
       1,
       "would share another player's profile: kept as A_Norma2"},
      {"release=1\namount=3\nplayer1=Ann\nplayer2=ANN\nplayer3=Bob\ncurrent=2\n",
       {u"Ann", u"Bob"},
       1,
       "is already player 1 of the list"},
      // A key given twice: the last line names player1, the earlier one is
      // one more player, or said to be left out of a full list.
      {"release=1\namount=2\nplayer1=Ann\nplayer2=Cy\nplayer1=Bob\ncurrent=0\n",
       {u"Bob", u"Cy", u"Ann"},
       0,
       "player1 is given more than once: \"Ann\" of an earlier line is kept as player 3"},
      {"release=1\namount=1\nplayer1=Ann\nplayer1=ann\ncurrent=0\n",
       {u"ann"},
       0,
       "player1 (an earlier line) \"Ann\" is already player 1 of the list"},
      {eightAndOneTwice,
       {u"P1", u"P2", u"P3", u"P4", u"P5", u"P6", u"P7", u"P8"},
       0,
       "player1 is given more than once: \"Zed\" of an earlier line is left out (the list holds 8"},
      {"release=1\namount=0\nplayer1=Ann\nplayer2=Bob\ncurrent=1\n",
       {u"Ann", u"Bob"},
       1,
       "amount is 0 but 2 players are stored"},
      {"release=1\namount=-4\nplayer1=Ann\ncurrent=-1\n", {u"Ann"}, 0, "amount is -4"},
      {"release=0\namount=1\nplayer1=Ann\n", {u"Ann"}, 0, "release is 0"},
      {"release=1\namount=2000000000\nplayer1=Ann\nplayer9=Ivy\ncurrent=8\n",
       {u"Ann", u"Ivy"},
       1,
       "only 2 players are stored"},
      {"release=1\namount=2\nplayer1=Ann\nplayer2=Bob\ncurrent=7\n",
       {u"Ann", u"Bob"},
       0,
       "current \"7\" names no player"},
      {"release=1\namount=2\nplayer1=Ann\nplayer2=Bob\ncurrent=-1\n",
       {u"Ann", u"Bob"},
       0,
       "current \"-1\" names no player"},
      // A number past the int's range is not wrapped round into player 2.
      {"release=1\namount=2\nplayer1=Ann\nplayer2=Bob\ncurrent=4294967297\n",
       {u"Ann", u"Bob"},
       0,
       "current \"4294967297\" names no player"},
      // A player the last line of a key given twice hides: stored past
      // amount, with a profile.
      {"release=1\namount=1\nplayer1=Ann\nplayer2=Bob\nplayer2=Old\ncurrent=0\n",
       {u"Ann", u"Bob"},
       0,
       "player2 is given more than once: \"Bob\" of an earlier line is kept as player 2",
       "[Bob]\nmain_name=Bob\n"},
      // A signature in front of a key in the middle of the file.
      {"release=1\namount=2\nplayer1=Ann\n" + bom + "player2=Bob\ncurrent=1\n",
       {u"Ann", u"Bob"},
       1,
       "1 signatures in front of keys are dropped (line 5: player2)"},
      // A key past amount that a deletion left behind, and one whose player
      // has a profile.
      {"release=1\namount=1\nplayer1=Ann\nplayer2=Old\ncurrent=0\n", {u"Ann"}, 0, nullptr},
      {"release=1\namount=1\nplayer1=Ann\nplayer2=Bob\ncurrent=1\n",
       {u"Ann", u"Bob"},
       1,
       "player2 has a profile",
       "[Bob]\nmain_name=Bob\n"},
      {thousands,
       {u"P1", u"P2", u"P3", u"P4", u"P5", u"P6", u"P7", u"P10000"},
       7,
       "10000 players; the list holds 8: 9992 are left out (the file as it was keeps them): "
       "player8 \"P8\"; player9 \"P9\"; player10 \"P10\"; ..."},
      // A cut name keeps its progress.
      {"release=1\namount=1\nplayer1=Alexandra\ncurrent=0\n",
       {u"Alexandr"},
       0,
       "cannot be shown whole",
       "[Alexandra]\nAlexandra_mode=1\n[Alexandra_Multiclick]\nAlexandra_Multiclick_level=7\n",
       7},
      // The header: a run of signatures reads as one; a header behind stray
      // bytes is the header; keys before any header are no save's.
      {plain, {u"Newcomer"}, 0, nullptr, "", 0, bom + bom + header},
      {plain, {u"Newcomer"}, 0, nullptr, "", 0, bom + bom + bom + header},
      {plain,
       {u"Newcomer"},
       0,
       "section headers behind stray bytes are read",
       "",
       0,
       "[main]\nx=3\n" + bom + header},
      {plain,
       {u"Newcomer"},
       0,
       "section headers behind stray bytes are read",
       "",
       0,
       std::string("\0\0\0", 3) + header},
      {plain,
       {u"Newcomer"},
       0,
       "section headers behind stray bytes are read",
       "",
       0,
       "\x7F\x01junk" + header},
      {plain,
       {u"Newcomer"},
       0,
       "section headers behind stray bytes are read as headers (line 1: [Players])",
       "",
       0,
       "\x01\x02\x03 \x04\x05=\x06" + header},
      {plain,
       {u"Newcomer"},
       0,
       "section headers split by zero bytes are joined (line 1: [Players])",
       "",
       0,
       std::string("[Play\0ers]\n", 11)},
      {"", {u"Newcomer"}, 0, nullptr, "", 0, Utf16BigEndian(header + plain)},
      {plain, {}, -1, "4 lines no save writes are left out", "", 0, ""},
      {plain, {}, -1, "5 lines no save writes are left out", "", 0, "[Players\n"},
  };
  for (const auto& c : cases) {
    const std::string original = c.before + c.players;
    const std::string what = testing::PrintToString(original.substr(0, 60));
    Restart();
    for (const char* suffix : {"", ".damaged", ".damaged2"})
      std::remove((ProfGamePath() + suffix).c_str());
    WriteProfile(c.profile);
    WriteProfGame(original);
    StartEngineLog();
    list.Load();
    std::string log = EngineLog();
    EXPECT_EQ(Names(), c.names) << what;
    EXPECT_EQ(list.GetCurrent(), c.current) << what;
    ASSERT_EQ(list.HasProfile(), c.current >= 0) << what;
    if (c.level) {
      EXPECT_EQ(list.GetProfile().Current().level, c.level) << what;
    }
    const std::string aside = ProfGamePath() + ".damaged";
    if (c.logged) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << what << "\n" << log;
      EXPECT_NE(log.find("kept as " + aside), std::string::npos) << what;
      EXPECT_EQ(testing_support::ReadFile(aside), original) << what;
      EXPECT_FALSE(testing_support::FileExists(aside + "2")) << what;
    } else {
      EXPECT_EQ(log.find("profgame.ini"), std::string::npos) << what << "\n" << log;
      EXPECT_FALSE(testing_support::FileExists(aside)) << what;
    }

    ASSERT_TRUE(list.Save());
    const std::string saved = ProfGameText();
    EXPECT_EQ(saved.find("player" + std::to_string(list.Count() + 1) + "="), std::string::npos)
        << what;
    Restart();
    StartEngineLog();
    list.Load();
    log = EngineLog();
    EXPECT_EQ(Names(), c.names) << what;
    EXPECT_EQ(list.GetCurrent(), c.current) << what;
    EXPECT_EQ(log.find("profgame.ini"), std::string::npos) << what << "\n" << log;
  }
  for (const char* suffix : {".damaged", ".damaged2"})
    std::remove((ProfGamePath() + suffix).c_str());
}

// Player files merged by hand or by a sync tool: a key or a player's section
// given twice, a number past its range. Each is a repair like the others
// (the file as it was kept aside once, a line that names it) that lowers no
// progress and hides no player: what the first start reads is on disk at
// once (a start killed before any save of the game's own finds it), and a
// start after a save finds the same with nothing to repair.
TEST_F(PlayerListTest, FilesGivingAKeyTwiceLoseNoProgressNorPlayer) {
  const std::string ann = "[Players]\nrelease=1\namount=1\nplayer1=Ann\ncurrent=0\n";
  const std::string player = "[Ann]\nmain_name=Ann\nAnn_version=0\nAnn_mode=0\nAnn_music=0.5\n";
  const auto mode = [](const char* level, const char* won, const char* stars, const char* score) {
    return std::string("[Ann_Normal]\nmain_name=Ann_Normal\nAnn_Normal_version=0\n") +
           "Ann_Normal_level=" + level + "\nAnn_Normal_levelLabel=" + level +
           "\nAnn_Normal_levelMax=" + level + "\nAnn_Normal_lw=" + won +
           "\nAnn_Normal_lp1=" + stars + "\nAnn_Normal_sl1=" + score + "\n";
  };
  const std::string real = mode("2", "1", "3", "2140"), fresh = mode("1", "0", "0", "0");
  std::string manyHeaders = ann;
  for (int n = 0; n < 10000; ++n) manyHeaders += "[Players]\nplayer1=Ann\n";
  const struct {
    std::string profGame, profile;
    const char* logged;
    bool profileAside, profGameAside;
    std::vector<std::u16string> names = {u"Ann"};
    Progress progress = {};
    std::string profGameHolds = "";  // what the repaired profgame.ini holds
  } cases[] = {
      {ann, player + real + fresh,
       "1 section headers name a section again: read as one (line 15: [Ann_Normal]), 8 keys are "
       "given more than once: one value each is kept (line 18: [Ann_Normal] Ann_Normal_level "
       "keeps \"2\" of \"2\", \"1\"; line 19: [Ann_Normal] Ann_Normal_levelLabel keeps \"2\" of "
       "\"2\", \"1\"; line 20: [Ann_Normal] Ann_Normal_levelMax keeps \"2\" of \"2\", \"1\"; ...)",
       true, false},
      {ann, player + fresh + real, "Ann_Normal_level keeps \"2\" of \"1\", \"2\"", true, false},
      {ann,
       player + "[Ann_Normal]\nAnn_Normal_levelMax=2\nAnn_Normal_levelMax=1\nAnn_Normal_lp1=3\n"
                "Ann_Normal_lw=1\nAnn_Normal_lp1=0\nAnn_Normal_sl1=2140\nAnn_Normal_sl1=0\n",
       "(line 8: [Ann_Normal] Ann_Normal_levelMax keeps \"2\" of \"2\", \"1\"; line 11: "
       "[Ann_Normal] Ann_Normal_lp1 keeps \"3\" of \"3\", \"0\"; line 13: [Ann_Normal] "
       "Ann_Normal_sl1 keeps \"2140\" of \"2140\", \"0\")",
       true, false},
      // Levels won in either copy stay won.
      {ann,
       player + real + "[Ann_Normal]\nAnn_Normal_lw=01\n",
       "Ann_Normal_lw keeps \"11\" of \"1\", \"01\"",
       true,
       false,
       {u"Ann"},
       {.won = 2}},
      // A section of another version is emptied: a line that says this
      // version keeps it.
      {ann, player + real + "[Ann_Normal]\nAnn_Normal_version=5\n",
       "Ann_Normal_version keeps \"0\" of \"0\", \"5\"", true, false},
      // An option is no progress: the last line's, as the file reads.
      {ann,
       player + real + "[Ann]\nAnn_music=0.25\n",
       "[Ann] Ann_music keeps \"0.25\" of \"0.5\", \"0.25\"",
       true,
       false,
       {u"Ann"},
       {.music = 0.25f}},
      // The amount given twice keeps the one that hides no player.
      {"[Players]\nrelease=1\namount=2\nplayer1=Ann\nplayer2=Bob\ncurrent=0\namount=1\n",
       player + real,
       "[Players] amount keeps \"2\" of \"2\", \"1\"",
       false,
       true,
       {u"Ann", u"Bob"}},
      // A number past the int's range is not wrapped round into 1.
      {"[Players]\nrelease=1\namount=4294967297\nplayer1=Ann\nplayer2=Bob\ncurrent=0\n",
       player + real,
       "profgame.ini [Players] amount \"4294967297\" is no number in range but 2 players are "
       "stored: all are kept",
       false,
       true,
       {u"Ann", u"Bob"}},
      // Past amount, the earlier line names a player with a profile, the
      // last line one without: the first is kept, the other named.
      {"[Players]\nrelease=1\namount=1\nplayer1=Ann\nplayer2=Bob\nplayer2=Old\ncurrent=0\n",
       player + real + "[Bob]\nmain_name=Bob\n",
       "profgame.ini [Players] player2 is given more than once: \"Old\" of the last line is past "
       "amount and has no profile: it is left out (the file as it was keeps it)",
       false,
       true,
       {u"Ann", u"Bob"}},
      // Two lists, the later naming a player without a profile: the player
      // of the first, with the progress, stays player 1 and current.
      {ann + "[Players]\nrelease=1\namount=1\nplayer1=Zed\ncurrent=0\n",
       player + real,
       "player1 is given more than once: \"Ann\" of an earlier line has a profile and \"Zed\" of "
       "the last line none: \"Ann\" keeps the number",
       false,
       true,
       {u"Ann", u"Zed"}},
      // A profile cut short inside its last line: damage like any other.
      {ann, player + real + "Newcomer_N",
       "1 lines cut short at the file's end are left out (line 15: Newcomer_N)", true, false},
      // The list's keys under the window's section, and the window's under
      // the list's: each read as its own section's.
      {"[main]\nxs=800\nrelease=1\namount=1\nplayer1=Ann\ncurrent=0\n",
       player + real,
       "4 keys stand in a section not their own: each is read in its own (line 3: [main] release "
       "is read in [Players]; line 4: [main] amount is read in [Players]; line 5: [main] player1 "
       "is read in [Players]; ...)",
       false,
       true,
       {u"Ann"},
       {},
       "[main]\r\nxs=800\r\n[Players]\r\nrelease=1\r\namount=1\r\nplayer1=Ann\r\ncurrent=0\r\n"},
      {"[Players]\nrelease=1\namount=1\nplayer1=Ann\nxs=800\nys=600\ncurrent=0\n[main]\nx=5\n",
       player + real,
       "2 keys stand in a section not their own: each is read in its own (line 5: [Players] xs is "
       "read in [main]; line 6: [Players] ys is read in [main]); the file as it was is kept as",
       false,
       true,
       {u"Ann"},
       {},
       "[Players]\r\nrelease=1\r\namount=1\r\nplayer1=Ann\r\ncurrent=0\r\n[main]\r\nxs=800\r\nys="
       "600\r\nx=5\r\n"},
      // Ten thousand headers and names: one line for each kind.
      {manyHeaders, player + real,
       "profgame.ini [Players] 10000 names of players already in the list are listed once "
       "(profgame.ini [Players] player1 (an earlier line) \"Ann\"; profgame.ini [Players] "
       "player1 (an earlier line) \"Ann\"; profgame.ini [Players] player1 (an earlier line) "
       "\"Ann\"; ...)",
       false, true},
  };
  for (const auto& c : cases) {
    const std::string what = testing::PrintToString((c.profGame + c.profile).substr(0, 200));
    Restart();
    for (const std::string& path : {ProfGamePath(), ProfilePath()})
      for (const char* suffix : {".damaged", ".damaged2"}) std::remove((path + suffix).c_str());
    WriteProfGame(c.profGame);
    WriteProfile(c.profile);
    const auto progress = [&] {
      PlayerProfile& profile = list.GetProfile();
      const ModeProgress& m = profile.Mode(kGameModeNormal);
      return Progress{m.levelMax, m.lp[0], m.sl[0],
                      static_cast<int>(std::count(std::begin(m.lw), std::end(m.lw), 1)),
                      profile.music};
    };
    StartEngineLog();
    ASSERT_TRUE(list.Load()) << what;
    std::string log = EngineLog();
    EXPECT_NE(log.find(c.logged), std::string::npos) << what << "\n" << log.substr(0, 3000);
    // A handful of lines, however many lines of the file repeat.
    size_t lines = 0;
    for (size_t at = log.find(".ini"); at != std::string::npos; at = log.find(".ini", at))
      lines += 1, at = log.find('\n', at);
    EXPECT_LE(lines, 5u) << what << "\n" << log.substr(0, 3000);
    EXPECT_EQ(Names(), c.names) << what;
    EXPECT_EQ(progress(), c.progress) << what;
    EXPECT_NE(ProfGameText().find(c.profGameHolds), std::string::npos) << what << ProfGameText();
    const std::pair<std::string, bool> files[] = {{ProfilePath(), c.profileAside},
                                                  {ProfGamePath(), c.profGameAside}};
    for (const auto& [path, aside] : files) {
      EXPECT_EQ(testing_support::FileExists(path + ".damaged"), aside) << what << path;
      if (aside) {
        EXPECT_EQ(testing_support::ReadFile(path + ".damaged"),
                  path == ProfilePath() ? c.profile : c.profGame)
            << what;
        EXPECT_NE(log.find("kept as " + path + ".damaged"), std::string::npos) << what;
      }
      EXPECT_FALSE(testing_support::FileExists(path + ".damaged2")) << what << path;
    }

    // Killed after its start: the next finds the same on disk, with nothing
    // left to repair; and so after a save.
    for (const bool save : {false, true}) {
      if (save) {
        ASSERT_TRUE(list.Save()) << what;
      }
      Restart();
      StartEngineLog();
      ASSERT_TRUE(list.Load()) << what;
      log = EngineLog();
      EXPECT_EQ(log.find("damaged"), std::string::npos) << what << save << "\n" << log;
      EXPECT_EQ(log.find("profgame.ini [Players]"), std::string::npos) << what << save << log;
      EXPECT_EQ(Names(), c.names) << what << save;
      EXPECT_EQ(progress(), c.progress) << what << save;
    }
  }
  for (const std::string& path : {ProfGamePath(), ProfilePath()})
    std::remove((path + ".damaged").c_str());
}

// A name too long for the list (a file of another tool, or damaged) is cut,
// and the cut name's profile is a copy of the long one's: each value read
// from its own key as the file holds it, at the length where the keys
// first pass 255 bytes, far past it and in letters of several bytes. No
// value falls into another's key (a level won, 3 stars and nothing else).
TEST_F(PlayerListTest, ALongNameKeepsItsOwnProgress) {
  std::string zhe, smile;
  for (int i = 0; i < 150; ++i) zhe += "\xD0\x96";
  for (int i = 0; i < 60; ++i) smile += "\xF0\x9F\x98\x80";
  const struct {
    std::string name;
    std::u16string kept;
  } cases[] = {
      {std::string(200, 'N'), u"NNNNNNNN"},
      {std::string(215, 'N'), u"NNNNNNNN"},
      {std::string(216, 'N'), u"NNNNNNNN"},
      {std::string(239, 'N'), u"NNNNNNNN"},
      {std::string(260, 'N'), u"NNNNNNNN"},
      {std::string(5000, 'N'), u"NNNNNNNN"},
      {zhe, u"ЖЖЖЖЖЖЖЖ"},
      {smile, u"😀😀😀😀😀😀😀😀"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.size());
    Restart();
    for (const std::string& path : {ProfGamePath(), ProfilePath()})
      std::remove((path + ".damaged").c_str());
    const std::string& n = c.name;
    WriteProfGame("[Players]\nrelease=1\namount=1\nplayer1=" + n + "\ncurrent=0\n");
    WriteProfile("[" + n + "]\nmain_name=" + n + "\n" + n + "_version=0\n" + n + "_mode=0\n" + n +
                 "_music=0.5\n[" + n + "_Normal]\nmain_name=" + n + "_Normal\n" + n +
                 "_Normal_version=0\n" + n + "_Normal_level=2\n" + n + "_Normal_levelLabel=2\n" +
                 n + "_Normal_levelMax=2\n" + n + "_Normal_lw=1\n" + n + "_Normal_lp1=3\n" + n +
                 "_Normal_sl1=2140\n");
    for (const bool again : {false, true}) {
      if (again) Restart();
      ASSERT_TRUE(list.Load());
      EXPECT_EQ(Names(), std::vector<std::u16string>{c.kept});
      const ModeProgress& m = list.GetProfile().Mode(kGameModeNormal);
      EXPECT_EQ((Progress{m.levelMax, m.lp[0], m.sl[0],
                          static_cast<int>(std::count(std::begin(m.lw), std::end(m.lw), 1)),
                          list.GetProfile().music}),
                Progress{});
      EXPECT_EQ(list.GetProfile().GetTotalStars(), 3);
      EXPECT_EQ(list.GetProfile().GetTotalScore(), 2140);
      EXPECT_EQ(std::count(std::begin(m.t), std::end(m.t), 0), kLevelCount);
      for (const AchievementEntry& entry : m.achievements.entries)
        EXPECT_EQ(entry.unlockNumber, 0) << entry.index;
    }
  }
}

// Junk in place of the user's files: each is kept aside and read as empty,
// so the game starts as on a first start, asking for a name.
TEST_F(PlayerListTest, JunkFilesAreKeptAsideAndStartAfresh) {
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919 + i / 13) & 0xFF);
  WriteProfGame(junk);
  WriteProfile(junk);
  StartEngineLog();
  EXPECT_FALSE(list.Load());
  EXPECT_EQ(list.Count(), 0);
  ASSERT_TRUE(list.Add(u"Ann"));
  ASSERT_TRUE(list.Select(0));
  ASSERT_TRUE(list.Save());
  const std::string log = EngineLog();
  for (const std::string& path : {ProfGamePath(), ProfilePath()}) {
    EXPECT_EQ(testing_support::ReadFile(path + ".damaged"), junk) << path;
    EXPECT_NE(log.find("Ini file " + path + " is damaged"), std::string::npos) << path;
  }
  Restart();
  ASSERT_TRUE(list.Load());
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Ann"});
}

// Saves of an eight-player list with two states are killed at a known moment
// and at different moments; every time the files on disk are one whole state
// or the other.
TEST_F(PlayerListTest, ProfileSurvivesAKillDuringItsSave) {
  for (const char16_t* name : {u"Ann", u"Bob", u"Cy", u"Di", u"Ed", u"Flo", u"Gus", u"Hal"})
    ASSERT_TRUE(list.Add(name));
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(list.Select(i));
    for (int level = 1; level <= 52; ++level) list.GetProfile().SetLevelScore(level, level * 1000);
  }
  ASSERT_TRUE(list.Save());
  const std::string profGame = ProfGameText();
  const std::string stateA = ProfileText();
  list.GetProfile().SetLevelScore(1, 7);
  ASSERT_TRUE(list.Save());
  const std::string stateB = ProfileText();
  ASSERT_NE(stateA, stateB);
  ASSERT_EQ(ProfGameText(), profGame);

  const std::string folder = ProfilePath().substr(0, ProfilePath().rfind('/'));
  const std::vector<std::string> filesBefore = testing_support::ListFolder(folder);
  // Files beside the user's files: the temporary file of a save under way.
  const auto strangers = [&] {
    std::vector<std::string> found;
    for (const std::string& file : testing_support::ListFolder(folder))
      if (std::find(filesBefore.begin(), filesBefore.end(), file) == filesBefore.end())
        found.push_back(file);
    return found;
  };
  // Killed between writing a temporary file and its rename (the save stops
  // itself there): the files on disk are the last state whole.
  {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      testing_support::StopAtNextFsync();
      list.GetProfile().SetLevelScore(1, 1000);
      list.Save();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    const std::vector<std::string> left = strangers();
    EXPECT_FALSE(left.empty());
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    for (const std::string& file : left) unlink((folder + "/" + file).c_str());
    EXPECT_EQ(ProfileText(), stateB);
    EXPECT_EQ(ProfGameText(), profGame);
  }
  // Killed at whatever moment the machine's pace gives.
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        list.GetProfile().SetLevelScore(1, i % 2 ? 7 : 1000);
        list.Save();
      }
    }
    // Kill the saver while a new file is being written, or a little later.
    for (int wait = 0; wait < 20000 && strangers().empty(); ++wait) usleep(100);
    usleep(static_cast<useconds_t>(round * 300));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    for (const std::string& file : strangers()) unlink((folder + "/" + file).c_str());
    const std::string text = ProfileText();
    EXPECT_TRUE(text == stateA || text == stateB) << "round " << round << ": " << text.size();
    EXPECT_EQ(ProfGameText(), profGame) << "round " << round;
  }

  Restart();
  ASSERT_TRUE(list.Load());
  EXPECT_EQ(list.Count(), 8);
  EXPECT_EQ(list.GetProfile().name, "Hal");
}

}  // namespace
