/*
 * Maps game modes to their names and back, and builds translated titles for modes and levels. The
 * mode names serve both as the text to match and as the ending of the translation key, so renaming
 * one changes both.
 */
#include "game/rules/progress/game_modes.h"

#include <string>

#include "engine/core/base/text.h"
#include "engine/core/files/localisation.h"
#include "game/rules/text_buffers.h"
#include "game/rules/text_helpers.h"

namespace {

constexpr const char* kModeNames[kGameModeCount] = {"Normal", "Multiclick", "NoTime"};

}  // namespace

const char* GetGameModeName(int mode) {
  return mode >= 0 && mode < kGameModeCount ? kModeNames[mode] : "";
}

int FindGameMode(const char* name) {
  if (!name) return kNoGameMode;
  for (int mode = 0; mode < kGameModeCount; ++mode)
    if (CompareNoCase(name, kModeNames[mode]) == 0) return mode;
  return kNoGameMode;
}

const char16_t* GetGameModeTitle(int mode) {
  // An index without a name looks up the bare prefix.
  const std::string key = std::string("#GAMEMODE_") + GetGameModeName(mode);
  return GetTranslationText(key.c_str(), nullptr);
}

const char16_t* GetLevelTitle(int level) {
  static WideTextBuf<256> title;
  const bool bonus = level >= kFirstBonusLevel;
  title.Clear();
  title.AppendWide(GetTranslationText(bonus ? "#BONUS_LEVEL" : "#LEVEL"));
  title.AppendSpace();
  // Level 46 shows as 1 and level 52 as 7, while level 12 stays 12.
  title.AppendInt(bonus ? level - (kFirstBonusLevel - 1) : level);
  return title.c_str();
}

bool IsKnownString(const char* key) {
  const char* text = Translate(key, "");
  return text && *text;
}
