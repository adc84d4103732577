/*
 * Holds the achievements' texts and targets from the data file together with the progress of one
 * player and mode. Load builds the records first and then lays the profile's saved progress over
 * them through LoadFromList. AddProgress changes the table alone, so the owner of a list has to
 * call CopyToList to get the new numbers.
 */
#include "game/rules/progress/achievements.h"

#include <memory>
#include <string>

#include "engine/core/files/ini_cache.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/text_helpers.h"

namespace {

AchievementPopupHook gPopup = nullptr;
std::unique_ptr<AchievementTable> gTable;

// The display text of a translation key, cut to the longest text an
// achievement keeps (never between the halves of a surrogate pair).
std::u16string AchievementText(const char* key) {
  std::u16string text = *key ? GetTranslationText(key) : u"";
  if (text.size() > static_cast<size_t>(kAchievementTextMax)) {
    // If the 127th unit opens a surrogate pair, 126 units are kept.
    size_t n = kAchievementTextMax;
    if (text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    text.resize(n);
  }
  return text;
}

}  // namespace

void SetAchievementPopupHook(AchievementPopupHook hook) {
  gPopup = hook;
}

void AchievementTable::Load() {
  records_.clear();
  records_.reserve(kAchievementCount);
  for (int n = 0; n < kAchievementCount; ++n) {
    const std::string section = "ach" + std::to_string(n);
    Record record;
    record.entry.index = n;
    record.entry.text =
        AchievementText(GetIniString(kAchievementsFile, section.c_str(), "text", ""));
    record.entry.valueToAchieve =
        GetIniInt(kAchievementsFile, section.c_str(), "valueToAchieve", 0);
    record.visible = GetIniInt(kAchievementsFile, section.c_str(), "visible", 0) != 0;
    records_.push_back(std::move(record));
  }
  // The progress comes last because LoadFromList skips entries that have no record yet.
  hiddenText_ = AchievementText(GetIniString(kAchievementsFile, "Main", "HiddenAchText", ""));
  PlayerProfile& profile = GetPlayerProfile();
  LoadFromList(profile.Mode(profile.mode).achievements);
}

const AchievementTable::Record& AchievementTable::At(int number) const {
  static const Record empty;
  return number >= 0 && number < Count() ? records_[number] : empty;
}

// With a target of 10 and progress of 8, adding 3 stores 11 and returns true; the surplus is kept,
// and the next call returns false at the first progress test.
bool AchievementTable::AddProgress(int number, int amount) {
  if (number < 0 || number >= Count()) return false;
  AchievementEntry& entry = records_[number].entry;
  if (entry.progress >= entry.valueToAchieve) return false;
  // Counted in 64 bits and kept within an int: no amount wraps progress round.
  const int64_t progress = static_cast<int64_t>(entry.progress) + amount;
  entry.progress = progress > INT32_MAX   ? INT32_MAX
                   : progress < INT32_MIN ? INT32_MIN
                                          : static_cast<int32_t>(progress);
  if (entry.progress < entry.valueToAchieve) return false;
  entry.unlockNumber = ++unlockCounter_;
  if (gPopup) gPopup(entry.text.c_str());
  return true;
}

void AchievementTable::ResetProgress() {
  for (Record& record : records_) {
    record.entry.progress = 0;
    record.entry.unlockNumber = 0;
  }
}

void AchievementTable::CopyToList(AchievementList& list) const {
  for (int n = 0; n < kAchievementCount; ++n) {
    const Record& record = At(n);
    AchievementEntry& entry = list.entries[n];
    // Decided from the table's record, so the real text stays there and only the list's copy is
    // replaced.
    const bool hidden = !record.visible && record.entry.progress < record.entry.valueToAchieve;
    entry = record.entry;
    if (hidden) entry.text = hiddenText_;
    // Set again because At gives a shared empty record, with index 0, when the table is not
    // loaded.
    entry.index = n;
  }
}

void AchievementTable::LoadFromList(const AchievementList& list) {
  unlockCounter_ = 0;
  for (int n = 0; n < kAchievementCount; ++n) {
    const AchievementEntry& from = list.entries[n];
    if (n < Count()) {
      records_[n].entry.progress = from.progress;
      records_[n].entry.unlockNumber = from.unlockNumber;
    }
    // Saved numbers 2, 5 and 3 leave the counter at 5, so the next achievement reached gets 6.
    if (from.unlockNumber > unlockCounter_) unlockCounter_ = from.unlockNumber;
  }
}

AchievementTable* GetAchievementTable() {
  return gTable.get();
}

// Any pointer taken from the earlier table is invalid after this call.
AchievementTable* LoadAchievementTable() {
  gTable = std::make_unique<AchievementTable>();
  gTable->Load();
  return gTable.get();
}

void DestroyAchievementTable() {
  gTable.reset();
}
