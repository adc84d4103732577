#include "game/rules/progress/player_list.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/base/utf.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/ini_file.h"
#include "engine/core/files/ini_name_index.h"
#include "engine/core/files/ini_whole.h"
#include "engine/core/files/log.h"
#include "engine/core/files/repair_tally.h"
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

// Player numbers have at most nine digits.
constexpr int kMaxStoredPlayerNumber = 999999999;

// The number of a key "player" + n (n from 1, written without leading
// zeros, as Save writes it); 0 for any other key.
int PlayerKeyNumber(std::string_view key) {
  constexpr std::string_view kPrefix = "player";
  if (key.size() <= kPrefix.size() || key.size() > kPrefix.size() + 9) return 0;
  if (!IniNameEquals(key.substr(0, kPrefix.size()), kPrefix)) return 0;
  const std::string_view digits = key.substr(kPrefix.size());
  if (digits[0] == '0') return 0;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool IsControl(char16_t unit) {
  return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A stored name made into one the list takes, as near to it as can be
// shown: control characters and lone surrogates go, blanks at either end and
// a leading "=" or double quote go (the settings file would lose them), and
// the rest is cut at eight characters. Empty when nothing is left.
std::u16string ShowableName(const std::u16string& stored) {
  std::u16string name;
  for (size_t i = 0; i < stored.size(); ++i) {
    const char16_t unit = stored[i];
    if (IsHighSurrogate(unit) && i + 1 < stored.size() && IsLowSurrogate(stored[i + 1])) {
      name += unit;
      name += stored[++i];
    } else if (!IsControl(unit) && !IsHighSurrogate(unit) && !IsLowSurrogate(unit)) {
      name += unit;
    }
  }
  const auto trim = [&name] {
    size_t first = 0;
    while (first < name.size() &&
           (name[first] == u' ' || name[first] == u'=' || name[first] == u'"'))
      ++first;
    name.erase(0, first);
    while (!name.empty() && name.back() == u' ') name.pop_back();
  };
  trim();
  size_t end = 0;
  for (int characters = 0; end < name.size() && characters < kMaxPlayerNameLength; ++characters)
    end += IsHighSurrogate(name[end]) ? 2 : 1;
  name.resize(end);
  trim();
  return name;
}

// The name with its end replaced by a number (2, 3, ...) that no player of
// the list has taken yet, within eight characters.
std::u16string UntakenName(const PlayerList& list, const std::u16string& name) {
  for (int n = 2;; ++n) {
    const std::u16string number = [n] {
      std::u16string digits;
      for (char c : std::to_string(n)) digits += static_cast<char16_t>(c);
      return digits;
    }();
    std::u16string base = name;
    // Cut whole characters until the number fits.
    while (!base.empty()) {
      int characters = 0;
      for (size_t i = 0; i < base.size(); ++i) characters += !IsLowSurrogate(base[i]);
      if (characters + static_cast<int>(number.size()) <= kMaxPlayerNameLength) break;
      base.pop_back();
      if (!base.empty() && IsHighSurrogate(base.back())) base.pop_back();
    }
    while (!base.empty() && base.back() == u' ') base.pop_back();
    const std::u16string candidate = base + number;
    if (IsValidPlayerName(candidate.c_str()) && !list.Contains(candidate.c_str())) return candidate;
  }
}

// A stored text as a log line shows it: at most 40 bytes, control
// characters and non-ASCII bytes as \xNN.
std::string Shown(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size() && i < 40; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > 40) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

// The numbers n of the "player" + n keys in every layer [Players] is read
// from, in order.
std::vector<int> StoredPlayerNumbers() {
  std::vector<std::pair<std::string, std::string>> layers = {
      {GetGameIniPath(), kPlayersSection}, {GetProfGameIniPath(), kPlayersSection}};
  for (int i = 0; const char* suffix = GetPlatformSuffix(i); ++i)
    layers.push_back({GetGameIniPath(), std::string(kPlayersSection) + "_" + suffix});
  std::vector<int> numbers;
  for (const auto& [file, section] : layers) {
    gINI* ini = GetOrLoadIni(file.c_str());
    const gIniSection* found = ini ? ini->FindSection(section) : nullptr;
    if (!found) continue;
    for (const gIniKey* key : found->Keys())
      if (const int n = PlayerKeyNumber(key->GetName())) numbers.push_back(n);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

// The value of a [Players] key in the last layer that has it, whole: a C
// string would end at a zero byte inside a damaged name. Empty when no
// layer has the key.
std::string StoredText(const std::string& key) {
  gINI* ini = GetOrLoadIni(GetProfGameIniPath().c_str());
  const gIniSection* section = ini ? ini->FindSection(kPlayersSection) : nullptr;
  if (section && section->FindKey(key))
    return GetIniStringWhole(GetProfGameIniPath().c_str(), kPlayersSection, key.c_str(), "");
  char text[1024];
  GetSettingString(kPlayersSection, key.c_str(), text, sizeof text, "");
  return text;
}

std::string StoredName(int n) {
  return StoredText(PlayerKey(n));
}

// A [Players] number as stored: 0 when no layer has it, or when its text is
// no number in the int's range.
struct StoredNumber {
  std::string text;
  int value = 0;
  bool whole = true;
  // What a repair line says of it.
  std::string Said() const {
    return whole ? "is " + std::to_string(value) : "\"" + Shown(text) + "\" is no number in range";
  }
};

StoredNumber StoredInt(const std::string& key) {
  StoredNumber number;
  number.text = StoredText(key);
  if (!number.text.empty() && !ParseIniIntWhole(number.text, &number.value)) {
    number.value = 0;
    number.whole = false;
  }
  return number;
}

// Repairs of one kind: one alone is said in its own words, many in one line
// with their count and the first few.
class RepairGroup {
 public:
  explicit RepairGroup(std::string many) : many_(std::move(many)) {}
  void Add(std::string alone, std::string_view item) {
    if (items_.Empty()) alone_ = std::move(alone);
    items_.Add(item);
  }
  bool Empty() const { return items_.Empty(); }
  std::string Said() const {
    return items_.Count() == 1 ? alone_ : "profgame.ini [Players] " + items_.Said(many_);
  }

 private:
  std::string many_, alone_;
  RepairTally items_;
};

// The names of profgame.ini's "player" keys that a later line of the same
// key replaced, by number, in file order.
std::vector<std::pair<int, std::string>> EarlierPlayerLines() {
  std::vector<std::pair<int, std::string>> lines;
  gINI* ini = GetOrLoadIni(GetProfGameIniPath().c_str());
  const gIniSection* section = ini ? ini->FindSection(kPlayersSection) : nullptr;
  if (!section) return lines;
  for (auto& [key, value] : ini->ReplacedKeys(*section)) {
    const int n = PlayerKeyNumber(key);
    // As the settings read values: one leading double quote is skipped.
    if (n > 0) lines.emplace_back(n, value.substr(!value.empty() && value[0] == '"' ? 1 : 0));
  }
  return lines;
}

bool HasStoredProfile(const std::string& name) {
  if (name.empty()) return false;
  gINI* ini = GetOrLoadIni(GetProfileIniPath().c_str());
  return ini && ini->FindSection(EncodeIniName(name)) != nullptr;
}

// The value a key of the players' files given more than once keeps (see
// KeptOfRepeatedProfileValue for profile.ini). In [Players] the amount and
// the release flag keep the highest number, so that no stored player is
// hidden; a "player" key keeps its last line's name, and Load takes the
// earlier lines' as more players. Every other value keeps the last line's.
std::string KeptOfRepeatedValue(std::string_view file, std::string_view section,
                                std::string_view key, const std::vector<std::string>& values) {
  if (IniNameEquals(file, GetProfileIniPath())) {
    // A player's key is its section's name, "_" and the field; a long
    // name's key as the store writes it holds the name cut.
    const std::string cutHead = PlayerValueKey(std::string(section).c_str(), "");
    if (key.size() > section.size() && key[section.size()] == '_' &&
        IniNameEquals(key.substr(0, section.size()), section))
      return KeptOfRepeatedProfileValue(key.substr(section.size() + 1), values);
    if (key.size() > cutHead.size() && IniNameEquals(key.substr(0, cutHead.size()), cutHead))
      return KeptOfRepeatedProfileValue(key.substr(cutHead.size()), values);
  } else if (IniNameEquals(file, GetProfGameIniPath()) && IniNameEquals(section, kPlayersSection) &&
             (IniNameEquals(key, "amount") || IniNameEquals(key, "release"))) {
    const std::string* kept = nullptr;
    int highest = 0;
    for (const std::string& text : values) {
      int value = 0;
      if (ParseIniIntWhole(text.substr(!text.empty() && text[0] == '"' ? 1 : 0), &value) &&
          (!kept || value >= highest)) {
        kept = &text;
        highest = value;
      }
    }
    if (kept) return *kept;
  }
  return values.back();
}

// profgame.ini's two sections of the user's own: [Players] holds the list
// ("release", "amount", "current" and the "player" keys), [main] the
// window's and the other start settings. A key of one standing under the
// other (a file edited by hand) is read as the other's.
std::string_view OwnSectionOfKey(std::string_view file, std::string_view section,
                                 std::string_view key) {
  if (!IniNameEquals(file, GetProfGameIniPath())) return {};
  const bool listKey = IniNameEquals(key, "release") || IniNameEquals(key, "amount") ||
                       IniNameEquals(key, "current") || PlayerKeyNumber(key) > 0;
  if (listKey && IniNameEquals(section, "main")) return kPlayersSection;
  if (!listKey && IniNameEquals(section, kPlayersSection)) return "main";
  return {};
}

}  // namespace

void InstallPlayerFileRules() {
  SetIniRepeatedKeyRule(&KeptOfRepeatedValue);
  SetIniMisplacedKeyRule(&OwnSectionOfKey);
}

bool IsValidPlayerName(const char16_t* name) {
  if (!name || !*name) return false;
  std::string utf8;
  if (!WideToUTF8(utf8, name)) return false;  // a lone surrogate
  const std::u16string_view text(name);
  int characters = 0;
  for (char16_t unit : text) {
    if (IsControl(unit)) return false;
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

void PlayerList::UseUserFiles() const {
  if (!runOnly_ && IniUserFilesKeptOut()) SetIniUserFilesKeptOut(false);
}

bool PlayerList::Load() {
  entries_.clear();
  current_ = -1;
  profile_.reset();
  runOnly_ = false;
  UseUserFiles();
  // A number past the int's range is damage, not wrapped round into another
  // number (4294967297 players would be one): it counts as 0, said below.
  const StoredNumber release = StoredInt("release");
  const StoredNumber amountStored = StoredInt("amount");
  const int amount = amountStored.value;
  // A player the file names is never dropped, hidden or renamed without a
  // word: each repair gets its log line, the file as it was is kept aside,
  // and the repaired list is saved at once.
  std::vector<std::string> repairs;
  const auto repair = [&repairs](std::string line) { repairs.push_back(std::move(line)); };
  // Repairs a damaged file may repeat thousands of times (a name given on
  // every line) are said in one line each: how many, and the first few.
  RepairGroup listedOnce{" names of players already in the list are listed once"};
  RepairGroup earlierLeftOut{
      " names of earlier lines of keys given more than once are left out (the list holds " +
      std::to_string(kMaxPlayers) + "; the file as it was keeps them)"};

  // The players are the "player" keys up to amount. Keys past it are what
  // saves of older versions left of deleted players (whose profiles went
  // with them); one with a stored profile is a player a damaged amount hid.
  std::vector<int> numbers;
  for (const int n : StoredPlayerNumbers()) {
    if (amount < 1 || n <= amount || HasStoredProfile(StoredName(n))) numbers.push_back(n);
  }
  if (numbers.empty() && release.value == 0) return false;
  const auto where = [](int n) { return "profgame.ini [Players] player" + std::to_string(n); };
  // A player key given twice (two lists merged into one section): the last
  // line names the player of that number, unless only an earlier line names
  // a player with a profile. That player keeps the number (and so stays the
  // current one when the number is current), and the last line's name is
  // one more player.
  std::vector<std::pair<int, std::string>> earlier = EarlierPlayerLines();
  std::set<size_t> lastLines;  // entries of `earlier` that hold the last line's name
  std::map<int, std::string> keptByEarlier;
  std::set<int> decided;
  for (size_t i = earlier.size(); i-- > 0;) {
    const auto& [n, stored] = earlier[i];
    if (decided.count(n) || !std::binary_search(numbers.begin(), numbers.end(), n) ||
        !HasStoredProfile(stored))
      continue;
    decided.insert(n);
    const std::string last = StoredName(n);
    if (HasStoredProfile(last)) continue;
    repair(where(n) + " is given more than once: \"" + Shown(stored) +
           "\" of an earlier line has a profile and \"" + Shown(last) +
           "\" of the last line none: \"" + Shown(stored) + "\" keeps the number");
    keptByEarlier[n] = stored;
    earlier[i].second = last;
    lastLines.insert(i);
  }
  const auto nameOf = [&keptByEarlier](int n) {
    const auto kept = keptByEarlier.find(n);
    return kept != keptByEarlier.end() ? kept->second : StoredName(n);
  };
  if (release.value == 0) {
    repair("profgame.ini [Players] release " + release.Said() + " but " +
           std::to_string(numbers.size()) + " players are stored: they are kept");
  }
  if (!amountStored.whole && numbers.empty()) {
    repair("profgame.ini [Players] amount " + amountStored.Said() + ": no players are stored");
  } else if (amount < 1 && !numbers.empty()) {
    repair("profgame.ini [Players] amount " + amountStored.Said() + " but " +
           std::to_string(numbers.size()) + " players are stored: all are kept");
  } else if (amount >= 1 && !numbers.empty() && numbers.back() > amount) {
    repair("profgame.ini [Players] amount is " + std::to_string(amount) + " but player" +
           std::to_string(numbers.back()) + " has a profile: it is kept");
  } else if (amount >= 1 && static_cast<int64_t>(numbers.size()) < amount) {
    repair("profgame.ini [Players] amount is " + std::to_string(amount) + " but only " +
           std::to_string(numbers.size()) + " players are stored");
  }
  // The stored number of the current player ("player" + n), 0 for none. A
  // text that is no number in the int's range names no player (it is not
  // wrapped round into one).
  const std::string currentText = StoredText("current");
  int current = 0;
  if (!currentText.empty() && !ParseIniIntWhole(currentText, &current)) current = -1;
  const int currentNumber = current >= 0 && current < kMaxStoredPlayerNumber ? current + 1 : 0;

  // Where each stored player went in the list (-1: left out).
  std::map<int, int> placed;
  std::vector<std::pair<std::string, std::string>> renamed;  // UTF-8: stored, kept
  // Takes the stored name into the list, at the end or in place of the
  // entry `replacing`; the index it went to, or that of the player it
  // already is.
  const auto take = [&](const std::string& where, const std::string& stored, int replacing) {
    std::u16string wide;
    AppendUTF8ToWideLenient(wide, stored.data(), stored.size());
    std::u16string name = ShowableName(wide);
    if (name.empty()) {
      name = Contains(u"Player") ? UntakenName(*this, u"Player") : u"Player";
      repair(where + " \"" + Shown(stored) + "\" has no character that can be shown: kept as " +
             Utf8(name.c_str()));
    } else if (const int same = FindByName(name.c_str()); same >= 0 && wide == name) {
      listedOnce.Add(where + " \"" + Shown(stored) + "\" is already player " +
                         std::to_string(same + 1) + " of the list: listed once",
                     where + " \"" + Shown(stored) + "\"");
      return same;
    } else if (Contains(name.c_str())) {
      const std::u16string untaken = UntakenName(*this, name);
      repair(where + " \"" + Shown(stored) + "\" would share another player's profile: kept as " +
             Utf8(untaken.c_str()));
      name = untaken;
    } else if (name != wide) {
      repair(where + " \"" + Shown(stored) + "\" cannot be shown whole: kept as " +
             Utf8(name.c_str()));
    }
    if (name != wide) renamed.emplace_back(stored, Utf8(name.c_str()));
    if (replacing >= 0) {
      entries_[static_cast<size_t>(replacing)] = PlayerEntry{name};
      for (auto& [number, index] : placed)
        if (index == replacing) index = -1;
      return replacing;
    }
    PushBack(PlayerEntry{name});
    return Count() - 1;
  };
  for (const int n : numbers)
    placed[n] = Count() < kMaxPlayers ? take(where(n), nameOf(n), -1) : -1;
  // The current player stays among the eight the list holds.
  const auto currentAt = placed.find(currentNumber);
  if (currentAt != placed.end() && currentAt->second < 0)
    placed[currentNumber] = take(where(currentNumber), nameOf(currentNumber), kMaxPlayers - 1);
  RepairTally leftOut;
  for (const auto& [n, index] : placed)
    if (index < 0) leftOut.Add("player" + std::to_string(n) + " \"" + Shown(nameOf(n)) + "\"");
  if (!leftOut.Empty()) {
    repair("profgame.ini [Players] names " + std::to_string(numbers.size()) +
           " players; the list holds " + std::to_string(kMaxPlayers) + ": " +
           std::to_string(leftOut.Count()) +
           " are left out (the file as it was keeps them): " + leftOut.Named());
  }
  // A key given twice: the file's last line names the player of that number,
  // and the name of each earlier line is one more player.
  std::set<int> hiddenSaid;
  for (size_t i = 0; i < earlier.size(); ++i) {
    const auto& [n, stored] = earlier[i];
    const char* const whichLine = lastLines.count(i) ? " of the last line" : " of an earlier line";
    // Past amount the last line may name a deleted player's leftover, and an
    // earlier one a player with a profile, whom the last line hid: the
    // earlier one is kept, the last one named as left out.
    const bool listed = std::binary_search(numbers.begin(), numbers.end(), n);
    if (!listed && !HasStoredProfile(stored)) continue;
    if (!listed && hiddenSaid.insert(n).second) {
      repair(where(n) + " is given more than once: \"" + Shown(StoredName(n)) +
             "\" of the last line is past amount and has no profile: it is left out (the file as "
             "it was keeps it)");
    }
    const std::string line = where(n) + " is given more than once: \"" + Shown(stored) + "\"";
    if (Count() >= kMaxPlayers) {
      earlierLeftOut.Add(line + whichLine + " is left out (the list holds " +
                             std::to_string(kMaxPlayers) + "; the file as it was keeps it)",
                         where(n) + " \"" + Shown(stored) + "\"");
      continue;
    }
    const int before = Count();
    const int index = take(
        where(n) + (lastLines.count(i) ? " (the last line)" : " (an earlier line)"), stored, -1);
    if (Count() > before)
      repair(line + whichLine + " is kept as player " + std::to_string(index + 1));
  }
  for (const RepairGroup* group : {&listedOnce, &earlierLeftOut})
    if (!group->Empty()) repair(group->Said());
  // A renamed player keeps its progress, copied from its old name's profile.
  for (const auto& [stored, kept] : renamed) CopyStoredProfile(stored, kept);

  const auto found = placed.find(currentNumber);
  int index = found != placed.end() ? found->second : -1;
  if (index < 0 && Count() > 0) {
    repair("profgame.ini [Players] current " +
           (currentText.empty() ? std::string("0") : "\"" + Shown(currentText) + "\"") +
           " names no player of the list: the first player is chosen");
    index = 0;
  }
  if (index >= 0) {
    Select(index);
    gGlobalMapStarTotal = 0;
  }
  if (!repairs.empty()) {
    for (const std::string& line : repairs) LogPrintf("%s", line.c_str());
    std::string whyNot;
    const std::string aside = KeepIniFileAside(GetProfGameIniPath().c_str(), &whyNot);
    LogPrintf("profgame.ini as it was %s", SayKeptAside(aside, whyNot).c_str());
    if (!aside.empty() && !Save()) LogPrintf("The repaired player list could not be saved");
  }
  return true;
}

void PlayerList::PlayRunOnly(const char16_t* name) {
  if (runOnly_ && FindByName(name) >= 0) return;
  entries_.clear();
  current_ = -1;
  profile_.reset();
  runOnly_ = true;
  if (!Add(name)) return;
  Select(0);
}

bool PlayerList::Save() {
  if (runOnly_) return true;
  UseUserFiles();
  const bool profileSaved = WriteProfileOnce([&] {
    RemoveStalePlayerKeys();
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

void PlayerList::RemoveStalePlayerKeys() const {
  gINI* ini = GetOrLoadIni(GetProfGameIniPath().c_str());
  const gIniSection* section = ini ? ini->FindSection(kPlayersSection) : nullptr;
  if (!section) return;
  std::vector<std::pair<std::string, std::string>> kept;
  bool stale = false;
  for (const gIniKey* key : section->Keys()) {
    if (PlayerKeyNumber(key->GetName()) > Count()) {
      stale = true;
    } else {
      kept.emplace_back(key->GetName(), key->GetValue());
    }
  }
  if (!stale) return;
  // The section is written anew without them, its other keys in their order.
  RemoveIniSection(GetProfGameIniPath().c_str(), kPlayersSection);
  for (const auto& [key, value] : kept)
    SetProfGameString(kPlayersSection, key.c_str(), value.c_str(), true);
}

void PlayerList::CopyStoredProfile(const std::string& from, const std::string& to) {
  if (from.empty() || !HasStoredProfile(from)) return;
  PlayerProfile profile;
  profile.name = from;
  if (!profile.ReadStored()) return;
  profile.name = to;
  profile.WriteStored();
  LogPrintf("The progress of \"%s\" is copied to \"%s\"", Shown(from).c_str(), to.c_str());
}

bool PlayerList::Add(const char16_t* name) {
  if (!IsValidPlayerName(name) || Count() >= kMaxPlayers || Contains(name)) return false;
  PushBack(PlayerEntry{name});
  return true;
}

bool PlayerList::Delete(int index) {
  if (index < 0 || index >= Count()) return false;
  UseUserFiles();
  return WriteProfileOnce([&] {
    const std::string name = GetNameUtf8(At(index));
    if (!runOnly_) {
      DeletePlayer(name.c_str());
      for (int mode = 0; mode < kGameModeCount; ++mode)
        DeletePlayer((name + "_" + GetGameModeName(mode)).c_str());
    }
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
  UseUserFiles();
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
  profile_->stored = !runOnly_;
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
  if (!profile_) {
    profile_ = std::make_unique<PlayerProfile>();
    profile_->stored = !runOnly_;
  }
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
