#pragma once
// The rules' working folder plus a user-data folder for profile.ini and
// profgame.ini, with the run's progress state (player list, achievement
// table, score values, hooks) put back around each test.
#include <cstdio>
#include <string>

#include "../rules_fixture.h"
#include "engine/core/base/text.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/core/settings/settings.h"
#include "game/rules/progress/achievements.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/progress/scores.h"
#include "platform/system/paths.h"
#include "support/test_support.h"

namespace progress_fixture {

class ProgressTest : public rules_fixture::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    SetUserFolderSettings(u"", testing_support::FreshFolderName("Progress Test"));
    InitSettingsPaths();
    // As the game's start does, before the engine reads a user file.
    InstallPlayerFileRules();
    ResetProgress();
  }
  void TearDown() override {
    SetIniRepeatedKeyRule(nullptr);
    SetIniMisplacedKeyRule(nullptr);
    ResetProgress();
    ResetFolders();
    RulesTest::TearDown();
  }

  // What a new start of the program sees: the files on disk, nothing cached.
  static void Restart() {
    GetPlayerList() = PlayerList();
    ClearIniCache();
  }

  static std::string ProfilePath() { return platform::NativePath(GetProfileIniPath()); }
  static std::string ProfGamePath() { return platform::NativePath(GetProfGameIniPath()); }
  static std::string ProfileText() { return testing_support::ReadFile(ProfilePath()); }
  static std::string ProfGameText() { return testing_support::ReadFile(ProfGamePath()); }
  static void WriteProfile(const std::string& text) {
    ASSERT_TRUE(testing_support::WriteFile(ProfilePath(), text));
    ClearIniCache();
  }
  // The engine's log (gerr.log) from here on, and what it holds so far.
  static void StartEngineLog() {
    LogClose();
    std::remove(EngineLogPath().c_str());
    SetLogEnabled(true);
  }
  static std::string EngineLog() {
    LogClose();
    return testing_support::ReadFile(EngineLogPath());
  }
  static std::string EngineLogPath() {
    return platform::NativePath(JoinPath(GetTempFolder(), "gerr.log"));
  }
  static void WriteProfGame(const std::string& text) {
    ASSERT_TRUE(testing_support::WriteFile(ProfGamePath(), text));
    ClearIniCache();
  }

 private:
  static void ResetProgress() {
    LogClose();
    SetLogEnabled(false);
    GetPlayerList() = PlayerList();
    DestroyAchievementTable();
    DestroyScoreValues();
    SetAchievementPopupHook(nullptr);
    SetGameCursorSwitch(true);
    SetGlobalMapStarTotal(0);
    SetLevelLabelLookup(nullptr);
    ClearIniCache();
  }
};

}  // namespace progress_fixture
