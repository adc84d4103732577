#include "game/rules/progress/player_list.h"

#include <string>
#include <string_view>

#include "engine/core/base/utf.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/ini_file.h"
#include "engine/core/files/ini_name_index.h"
#include "engine/core/settings/player_store.h"
#include "engine/core/settings/settings.h"

namespace {

constexpr char kPlayersSection[] = "Players";

int gGlobalMapStarTotal = 0;

std::string Utf8(const char16_t* name) {
  std::string out;
  if (name) WideToUTF8(out, name);
  return out;
}

// The profile.ini section name of a player (or of a player's mode).
std::string SectionOf(const std::string& name) {
  return EncodeIniName(name);
}

bool SameSection(const std::string& a, const std::string& b) {
  return IniNameEquals(SectionOf(a), SectionOf(b));
}

// One player's sections meet the other's: the same name, or one name is the
// other's name with a mode's suffix.
bool NamesClash(const std::string& a, const std::string& b) {
  if (SameSection(a, b)) return true;
  for (int mode = 0; mode < kGameModeCount; ++mode) {
    const std::string suffix = std::string("_") + GetGameModeName(mode);
    if (SameSection(a, b + suffix) || SameSection(b, a + suffix)) return true;
  }
  return false;
}

std::string PlayerKey(int n) {
  return "player" + std::to_string(n);
}

}  // namespace

bool IsValidPlayerName(const char16_t* name) {
  if (!name || !*name) return false;
  std::string utf8;
  if (!WideToUTF8(utf8, name)) return false;  // a lone surrogate
  const std::u16string_view text(name);
  int characters = 0;
  for (char16_t unit : text) {
    if (unit < 0x20 || unit == 0x7F) return false;
    if (unit < 0xDC00 || unit > 0xDFFF) ++characters;  // low surrogates end a pair
  }
  if (characters > kMaxPlayerNameLength) return false;
  // The settings file drops blanks around a value, and a leading "=" or
  // double quote.
  return text.front() != u' ' && text.back() != u' ' && text.front() != u'=' &&
         text.front() != u'"';
}

bool PlayerNameEquals(const char16_t* a, const char16_t* b) {
  return a && b && SameSection(Utf8(a), Utf8(b));
}

bool PlayerList::Load() {
  entries_.clear();
  current_ = -1;
  profile_.reset();
  if (GetSettingInt(kPlayersSection, "release", nullptr, 0) == 0) return false;
  const int amount = GetSettingInt(kPlayersSection, "amount", nullptr, 0);
  // Where each stored player went in the list (-1: left out).
  std::vector<int> placed;
  for (int n = 1; n <= amount && n <= kMaxPlayers; ++n) {
    char text[256];
    GetSettingString(kPlayersSection, PlayerKey(n).c_str(), text, sizeof text, "");
    std::u16string name;
    const bool converted = UTF8ToWide(name, text);
    placed.push_back(converted && Add(name.c_str()) ? Count() - 1 : -1);
  }
  int current = GetSettingInt(kPlayersSection, "current", nullptr, 0);
  if (amount < 1) current = -1;
  if (current >= 0 && current < static_cast<int>(placed.size()) && placed[current] >= 0) {
    Select(placed[current]);
    gGlobalMapStarTotal = 0;
  }
  return true;
}

bool PlayerList::Save() {
  const bool profileSaved = WriteProfileOnce([&] {
    SetProfGameInt(kPlayersSection, "release", 1, true);
    SetProfGameInt(kPlayersSection, "amount", Count(), true);
    for (int n = 1; n <= Count(); ++n)
      SetProfGameString(kPlayersSection, PlayerKey(n).c_str(), GetNameUtf8(At(n - 1)).c_str(),
                        true);
    SetProfGameInt(kPlayersSection, "current", current_, true);
    if (current_ >= 0 && profile_) profile_->WriteProfile(kProfileAll);
    return true;
  });
  return profileSaved && IsIniFileSaved(GetProfGameIniPath());
}

bool PlayerList::Add(const char16_t* name) {
  if (!IsValidPlayerName(name) || Count() >= kMaxPlayers || Contains(name)) return false;
  PushBack(PlayerEntry{name});
  return true;
}

bool PlayerList::Delete(int index) {
  if (index < 0 || index >= Count()) return false;
  return WriteProfileOnce([&] {
    const std::string name = GetNameUtf8(At(index));
    DeletePlayer(name.c_str());
    for (int mode = 0; mode < kGameModeCount; ++mode)
      DeletePlayer((name + "_" + GetGameModeName(mode)).c_str());
    RemoveAt(index);
    if (current_ > 0 && current_ >= index) --current_;
    profile_.reset();
    if (Count() == 0) current_ = -1;
    if (current_ >= 0) LoadCurrentProfile();
    return true;
  });
}

bool PlayerList::Select(int index) {
  if (index < 0 || index >= Count()) return false;
  return WriteProfileOnce([&] {
    if (current_ >= 0 && profile_) profile_->WriteProfile(kProfileAll);
    if (index != current_) profile_.reset();
    current_ = index;
    LoadCurrentProfile();
    return true;
  });
}

void PlayerList::LoadCurrentProfile() {
  if (!profile_) profile_ = std::make_unique<PlayerProfile>();
  profile_->name = GetNameUtf8(At(current_));
  profile_->ReadProfile(kProfileAll);
  profile_->ApplyAudio();
}

bool PlayerList::SelectByName(const char16_t* name) {
  const int index = FindByName(name);
  if (index < 0) return false;
  const bool saved = Select(index);
  gGlobalMapStarTotal = 0;
  return saved;
}

int PlayerList::FindByName(const char16_t* name) const {
  if (!IsValidPlayerName(name)) return -1;
  for (int i = 0; i < Count(); ++i)
    if (PlayerNameEquals(entries_[i].name.c_str(), name)) return i;
  return -1;
}

bool PlayerList::Contains(const char16_t* name) const {
  if (!name) return false;
  const std::string text = Utf8(name);
  for (const PlayerEntry& entry : entries_)
    if (NamesClash(Utf8(entry.name.c_str()), text)) return true;
  return false;
}

const PlayerEntry& PlayerList::At(int index) const {
  static const PlayerEntry empty;
  return index >= 0 && index < Count() ? entries_[index] : empty;
}

std::string PlayerList::GetNameUtf8(const PlayerEntry& entry) {
  return Utf8(entry.name.c_str());
}

PlayerProfile& PlayerList::GetProfile() {
  if (!profile_) profile_ = std::make_unique<PlayerProfile>();
  return *profile_;
}

int PlayerList::RemoveAt(int index) {
  if (index < 0 || index >= Count()) return -1;
  entries_.erase(entries_.begin() + index);
  return index;
}

PlayerList& GetPlayerList() {
  static PlayerList list;
  return list;
}

PlayerProfile& GetPlayerProfile() {
  return GetPlayerList().GetProfile();
}

int GetGlobalMapStarTotal() {
  return gGlobalMapStarTotal;
}

void SetGlobalMapStarTotal(int stars) {
  gGlobalMapStarTotal = stars;
}
