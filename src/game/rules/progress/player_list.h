#pragma once
// The list of up to eight players and which one is current, stored in
// profgame.ini [Players] ("release" 1, "amount", "player1" .. in UTF-8,
// "current", -1 for none; read through the settings layers). The list owns
// the current player's profile. One list for the whole run. Main thread only.
//
// Player names have 1 to 8 characters and are kept whole; they are what
// people type, blanks and scripts of every kind included. Two names are the
// same player when their profile.ini sections are the same, that is when they
// differ at most in the case of ASCII letters (as ini section names are
// compared). A name is taken when it is a player's name, or when the two
// players' sections would meet: "Ann_Normal" is Ann's Normal-mode section.
#include <memory>
#include <string>
#include <vector>

#include "game/rules/progress/player_profile.h"

inline constexpr int kMaxPlayers = 8;
inline constexpr int kMaxPlayerNameLength = 8;  // characters

struct PlayerEntry {
  std::u16string name;
  int Length() const { return static_cast<int>(name.size()); }
};

// Whether the text can be a player's name: 1 to 8 characters of valid UTF-16,
// no control characters (C0, DEL or C1), and nothing the settings file would lose (blanks at
// either end, a leading "=" or double quote).
bool IsValidPlayerName(const char16_t* name);
// The two names are the same player (see above); false when either is null.
bool PlayerNameEquals(const char16_t* a, const char16_t* b);

class PlayerList {
 public:
  // Replaces the list with the stored one, when "release" is set, and selects
  // the stored current player. What a damaged file holds is repaired, never
  // dropped without a word: a name that cannot be shown whole is cut to what
  // can (its progress copied to the new name), one that would share another
  // player's profile gets a number, an amount that leaves stored players out
  // is not believed, a current index that names no player chooses the first,
  // and beyond eight players the first ones and the current one are kept.
  // A name given twice ("player1" on two lines) is kept as one more player,
  // or named in the log when the list has no room left.
  // Each repair is logged, the file as it was is kept aside
  // (profgame.ini.damaged) and the repaired list saved at once. False when
  // no list was stored.
  bool Load();
  // Writes [Players] (without the "player" keys of players it no longer
  // has) and the current profile, each file once. False when a file could
  // not be saved. A run-only list writes nothing and gives true.
  bool Save();
  // Makes a player of that name current for this run only, in a list of its
  // own that is never saved: neither the list nor the profiles of its
  // players are read from or written to the user's files, so that a run
  // that plays so (the developers' road) leaves the user's players, their
  // progress and which of them is current as they were. A list that is
  // run-only already and holds the name keeps it as it is.
  //
  // Such a run keeps out of all the user's files (SetIniUserFilesKeptOut).
  // A list that is not run-only works on them: its Load, Save, Select and
  // Delete bring them back into such a run (which only a test does: it
  // plays on as a player of the user's list).
  void PlayRunOnly(const char16_t* name);
  bool IsRunOnly() const { return runOnly_; }
  // Appends a valid name that is not taken while fewer than eight players
  // exist; neither selects nor saves. True when it was added.
  bool Add(const char16_t* name);
  // Removes the player and its four profile.ini sections (saved at once).
  // A current index at or after the removed one (and above 0) moves down, so
  // deleting the current player makes the next one current at index 0, else
  // the one before. The profile is dropped without saving, and the new
  // current player's is loaded. False when nothing was removed or profile.ini
  // could not be saved.
  bool Delete(int index);
  // Saves the current player's profile, then makes the index current and
  // loads its profile (a new one unless the index was current already) and
  // applies its audio and cursor options. False for an index outside the list
  // or when profile.ini could not be saved.
  bool Select(int index);
  // Select by name, and the global map forgets its star total. Nothing for a
  // name not in the list.
  bool SelectByName(const char16_t* name);
  // The index of the player of that name, or -1.
  int FindByName(const char16_t* name) const;
  // The name is taken (see above).
  bool Contains(const char16_t* name) const;

  int Count() const { return static_cast<int>(entries_.size()); }
  // The entry, or an empty one for an index outside the list.
  const PlayerEntry& At(int index) const;
  int GetCurrent() const { return current_; }
  static std::string GetNameUtf8(const PlayerEntry& entry);
  // The current profile, made with its initial values when missing.
  PlayerProfile& GetProfile();
  bool HasProfile() const { return profile_ != nullptr; }

  // The plain entry operations: no checks, no profiles. RemoveAt moves the
  // later entries down and gives -1 for an index outside the list.
  void PushBack(const PlayerEntry& entry) { entries_.push_back(entry); }
  int RemoveAt(int index);

 private:
  void LoadCurrentProfile();
  void RemoveStalePlayerKeys() const;
  // A list that is not run-only reads and writes the user's files.
  void UseUserFiles() const;
  // Copies the profile stored under one name (options, tips, every mode's
  // progress) to another; nothing when none is stored.
  static void CopyStoredProfile(const std::string& from, const std::string& to);

  std::vector<PlayerEntry> entries_;
  int current_ = -1;
  std::unique_ptr<PlayerProfile> profile_;
  bool runOnly_ = false;
};

// The players' files (profgame.ini's [Players], profile.ini) are repaired
// by what their keys mean when a key is given more than once: no player's
// progress goes back, no stored player is hidden; and a key of the list
// standing under profgame.ini's [main] (or one of [main]'s under
// [Players]) is read in its own section. Installed before the engine reads
// the first of them (SetIniRepeatedKeyRule, SetIniMisplacedKeyRule).
void InstallPlayerFileRules();

// The run's player list, and its current profile (made when missing).
PlayerList& GetPlayerList();
PlayerProfile& GetPlayerProfile();

// The total stars the global map last saw, so that it notices newly opened
// bonus levels; selecting a player by name or at start-up resets it to 0.
int GetGlobalMapStarTotal();
void SetGlobalMapStarTotal(int stars);
