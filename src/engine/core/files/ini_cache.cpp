/*
 * Keeps parsed ini files in one process-wide state and serves their values as text or numbers. A
 * read goes through FindIniKey, which loads the file on first use, and then copies the text into a
 * shared ring or parses it. A write goes through SectionToSet, stores the value and, when a save
 * is asked, passes the file to SaveOrNote, which saves at once or leaves it to the end of the
 * outermost IniSaveBatch. The user-file names, the repair rules and the kept-out flag take effect
 * while a file is being loaded, so they have to be set before its first use.
 */
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/ini_whole.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/utf.h"
#include "engine/core/files/ini_file_io.h"
#include "engine/core/files/log.h"

namespace {

// Both members cover the same 2048 bytes, so narrow and wide results compete for the same slots
// and either kind can overwrite the other.
union IniResultBuffer {
  char narrow[2048];
  char16_t wide[1024];
};

// Declared ahead because the default value of IniCacheState::translate names it.
const char16_t* KeepTranslationKey(const char* key, const char16_t* defaultValue);

struct IniCacheState {
  // The index stores positions in this vector, so a file is appended to both together and a
  // removal means rebuilding the index. The unique_ptr keeps each gINI at a fixed address while
  // the vector grows, which pendingSaves and callers holding a gINI pointer depend on.
  std::vector<std::unique_ptr<gINI>> files;
  IniNameIndex index;
  IniResultBuffer ring[4];
  unsigned ringIndex = 0;
  IniTranslateHook translate = KeepTranslationKey;
  int batchDepth = 0;
  // Borrowed pointers into `files`: an entry has to leave this list before its file is destroyed.
  std::vector<gINI*> pendingSaves;
  std::vector<std::string> userFiles;
  IniRepeatedKeyRule repeatedKeyRule = nullptr;
  IniMisplacedKeyRule misplacedKeyRule = nullptr;
  bool userFilesKeptOut = false;
};

IniCacheState& IniCacheStateOf() {
  static IniCacheState state;
  return state;
}

IniResultBuffer& NextResultBuffer() {
  IniCacheState& s = IniCacheStateOf();
  // The mask wraps 3 back to 0 and works only while the ring's size is a power of two that matches
  // it.
  s.ringIndex = (s.ringIndex + 1) & 3;
  return s.ring[s.ringIndex];
}

const char* CopyToRing(std::string_view value) {
  constexpr size_t kMax = sizeof(IniResultBuffer::narrow) - 1;
  const size_t n = UTF8CutLength(value, kMax);
  char* out = NextResultBuffer().narrow;
  // An empty value set in this run may carry no storage at all.
  if (n > 0) std::memcpy(out, value.data(), n);
  out[n] = 0;
  return out;
}

const char16_t* CopyToRingW(std::u16string_view value) {
  constexpr size_t kMax = sizeof(IniResultBuffer::wide) / sizeof(char16_t) - 1;
  size_t n = value.size();
  if (n > kMax) {
    n = kMax;
    // A cut between the two halves of a surrogate pair would leave a lone half, so the pair is
    // dropped whole and 1022 units remain. Reading value[n] is within bounds because the value is
    // longer than kMax here.
    if (value[n] >= 0xDC00 && value[n] <= 0xDFFF && value[n - 1] >= 0xD800 &&
        value[n - 1] <= 0xDBFF) {
      --n;
    }
  }
  char16_t* out = NextResultBuffer().wide;
  std::memcpy(out, value.data(), n * sizeof(char16_t));
  out[n] = 0;
  return out;
}

const char16_t* KeepTranslationKey(const char* key, const char16_t* defaultValue) {
  char16_t* out = NextResultBuffer().wide;
  return UTF8ToWideCopy(key, out, sizeof(IniResultBuffer::wide) / sizeof(char16_t)) ? out
                                                                                    : defaultValue;
}

// The common lookup of the getters. A null or empty key is turned away before the file is loaded;
// a missing file name, section or key all come back as null, which the callers turn into their
// default.
const gIniKey* FindIniKey(const char* file, const char* section, const char* key) {
  if (!key || !*key) return nullptr;
  gINI* ini = GetOrLoadIni(file);
  if (!ini) return nullptr;
  const gIniSection* s = ini->FindSection(section);
  return s ? s->FindKey(key) : nullptr;
}

template <class View>
View SkipLeadingQuote(View value) {
  // Takes off one quote at most. It has to run before the number parsers, which would stop at the
  // quote and give 0.
  if (!value.empty() && value[0] == '"') value.remove_prefix(1);
  return value;
}

// The number parsers on texts that need not end in a 0.
int ParseIniIntN(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Unsigned arithmetic makes the wrap well defined: "4294967297" gives 1.
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  // Negating while still unsigned lets "-2147483648" through without a signed overflow.
  return static_cast<int>(negative ? 0u - value : value);
}

float ParseIniFloatN(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  double whole = 0.0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    whole = whole * 10.0 + (text[i] - '0');
  uint32_t fraction = 0;
  uint32_t scale = 1;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (int digits = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
      // Nine digits bring the scale to 1000000000, which still fits 32 bits; a tenth would not.
      // Further digits are stepped over without counting.
      if (digits < 9) {
        fraction = fraction * 10u + static_cast<uint32_t>(text[i] - '0');
        scale *= 10u;
      }
    }
  }
  // With no fraction this adds 0 / 1. For "-1.25" it is 1 + 25 / 100, and the sign is applied
  // last.
  const double value = whole + static_cast<double>(fraction) / scale;
  return static_cast<float>(negative ? -value : value);
}

template <class S>
S WithoutLineBreaks(S text) {
  // Replaces character by character, so the length stays: "a\r\nb" becomes "a", two blanks, "b".
  std::replace_if(
      text.begin(), text.end(), [](auto c) { return c == '\r' || c == '\n'; }, ' ');
  return text;
}

// The section a setter writes, made when missing; null when the names would
// not read back from the saved file or there is no file.
gIniSection* SectionToSet(gINI*& ini, const char* file, const char* section, const char* key) {
  const std::string_view sectionName(section ? section : "");
  const std::string_view keyName(key ? key : "");
  // Checked before the file is looked up, so a refused name neither loads a file nor leaves an
  // empty section behind.
  if (!IniSectionNameReadsBack(sectionName) || !IniKeyNameReadsBack(keyName)) {
    const std::string where = std::string(file ? file : "") + " [" + std::string(sectionName) +
                              "] " + std::string(keyName);
    LogAndDebugOutPrintf("Ini value not set: the name would not read back (%s)", where.c_str());
    return nullptr;
  }
  ini = GetOrLoadIni(file);
  if (!ini) return nullptr;
  gIniSection* s = ini->FindSection(sectionName);
  if (!s) s = ini->AddSection(sectionName);
  // Marked here, ahead of the caller's SetValue, so every setter that gets a section has the file
  // marked, even if the new value equals the old one.
  ini->SetModified();
  return s;
}

// Saves the file now, or notes it for the end of the open batch. A file that
// was not read to its end is refused at once, batch or not: its save could
// only fail. True when the file is saved (or will be); `written` gets the
// bytes of a save made now.
bool SaveOrNote(gINI& ini, size_t* written = nullptr) {
  IniCacheState& s = IniCacheStateOf();
  if (s.batchDepth > 0 && !ini.IsIncomplete()) {
    // A file changed many times in one batch is noted once and therefore written once.
    if (std::find(s.pendingSaves.begin(), s.pendingSaves.end(), &ini) == s.pendingSaves.end()) {
      s.pendingSaves.push_back(&ini);
    }
    return true;
  }
  const size_t bytes = ini.Save(true);
  if (written) *written = bytes;
  return bytes > 0;
}

}  // namespace

gINI* FindIni(const char* file) {
  if (!file) return nullptr;
  IniCacheState& s = IniCacheStateOf();
  const std::string_view name(file);
  // Different names can share a hash, so the callback compares the real name of the file at each
  // candidate slot.
  const int32_t slot = s.index.Find(IniNameHash(name), [&s, name](int32_t i) {
    return IniNameEquals(s.files[static_cast<size_t>(i)]->GetFileName(), name);
  });
  return slot < 0 ? nullptr : s.files[static_cast<size_t>(slot)].get();
}

gINI* GetOrLoadIni(const char* file) {
  if (!file) return nullptr;
  if (gINI* ini = FindIni(file)) return ini;
  IniCacheState& s = IniCacheStateOf();
  auto ini = std::make_unique<gINI>(file);
  const std::string_view name(file);
  const bool userFile =
      std::any_of(s.userFiles.begin(), s.userFiles.end(),
                  [name](const std::string& user) { return IniNameEquals(user, name); });
  // Everything from here to SetMemoryOnly has to come before Load, which reads the file according
  // to these settings.
  ini->SetUserFile(userFile);
  if (userFile) {
    ini->SetRepeatedKeyRule(s.repeatedKeyRule);
    ini->SetMisplacedKeyRule(s.misplacedKeyRule);
  }
  ini->SetMemoryOnly(userFile && s.userFilesKeptOut);
  // The object is cached whatever the load finds, so a missing file is not looked for on disk
  // again at each call.
  ini->Load();
  // The push and the index entry belong together: the new file's position must equal the slot
  // number the index gives it.
  s.files.push_back(std::move(ini));
  s.index.Add(IniNameHash(file));
  return s.files.back().get();
}

void SetIniUserFiles(std::vector<std::string> files) {
  IniCacheStateOf().userFiles = std::move(files);
}

void SetIniRepeatedKeyRule(IniRepeatedKeyRule rule) {
  IniCacheStateOf().repeatedKeyRule = rule;
}

void SetIniMisplacedKeyRule(IniMisplacedKeyRule rule) {
  IniCacheStateOf().misplacedKeyRule = rule;
}

void SetIniUserFilesKeptOut(bool keptOut) {
  IniCacheState& s = IniCacheStateOf();
  s.userFilesKeptOut = keptOut;
  // Switching the flag on changes nothing already cached; only files loaded later become
  // memory-only. Switching it off goes on to drop those copies.
  if (keptOut) return;
  const auto memoryOnly = [](const std::unique_ptr<gINI>& ini) { return ini->IsMemoryOnly(); };
  if (std::none_of(s.files.begin(), s.files.end(), memoryOnly)) return;
  // This must precede the erase from `files`, since the test reads through pointers that would
  // otherwise dangle.
  std::erase_if(s.pendingSaves, [](const gINI* ini) { return ini->IsMemoryOnly(); });
  std::erase_if(s.files, memoryOnly);
  // Erasing moves later files down: with slot 0 gone, the file from slot 2 sits in slot 1. The
  // index is therefore rebuilt in vector order.
  s.index.Clear();
  for (const std::unique_ptr<gINI>& ini : s.files) s.index.Add(IniNameHash(ini->GetFileName()));
}

bool IniUserFilesKeptOut() {
  return IniCacheStateOf().userFilesKeptOut;
}

std::string KeepIniFileAside(const char* file, std::string* whyNot) {
  std::string ignored;
  // Bound to a local string when the caller passes none, so the code below can write a reason
  // without testing for null.
  std::string& why = whyNot ? *whyNot : ignored;
  why.clear();
  if (!file) {
    why = "no file is named";
    return std::string();
  }
  if (const gINI* ini = FindIni(file); ini && ini->IsMemoryOnly()) {
    why = "it is a file of this run alone";
    return std::string();
  }
  // One copy of the file as it was read: its load may have kept it aside
  // already, and a later repair of the same read needs no second one.
  if (const gINI* ini = FindIni(file); ini && !ini->KeptAsideAs().empty())
    return ini->KeptAsideAs();
  std::string bytes;
  const FileLoadError read = ReadIniFileBytes(file, bytes);
  if (read != FileLoadError::kNone || bytes.empty()) {
    // A file with no bytes can be read without an error; it is then reported as empty, so the
    // reason does not claim success.
    why = "it " +
          WhyIniFileNotRead(file, read == FileLoadError::kNone ? FileLoadError::kEmpty : read);
    return std::string();
  }
  return KeepFileBytesAside(file, bytes, &why);
}

std::string SayKeptAside(const std::string& aside, const std::string& whyNot) {
  return aside.empty() ? "could not be kept aside: " + whyNot : "is kept as " + aside;
}

void ClearIniCache() {
  IniCacheState& s = IniCacheStateOf();
  // The notes of an open batch go as well, so that its end does not save through pointers to
  // destroyed files. User-file names, rules, the hook and the ring's texts remain.
  s.pendingSaves.clear();
  s.files.clear();
  s.index.Clear();
}

const char* GetIniString(const char* file, const char* section, const char* key,
                         const char* defaultValue) {
  const gIniKey* k = FindIniKey(file, section, key);
  // The copy in the ring outlives a later set or ClearIniCache. The default is handed back as the
  // caller's own pointer and uses no slot.
  return k ? CopyToRing(SkipLeadingQuote(k->GetValue())) : defaultValue;
}

std::string GetIniStringWhole(const char* file, const char* section, const char* key,
                              const char* defaultValue) {
  // The result is an owned string, so neither the ring's length limit nor its reuse applies. A
  // null default turns into an empty text.
  const gIniKey* k = FindIniKey(file, section, key);
  if (!k) return defaultValue ? defaultValue : "";
  return std::string(SkipLeadingQuote(k->GetValue()));
}

const char16_t* GetIniWString(const char* file, const char* section, const char* key,
                              const char16_t* defaultValue) {
  const gIniKey* k = FindIniKey(file, section, key);
  if (!k) return defaultValue;
  // Held in a local because the view passed on points into it until CopyToRingW has made its copy.
  const std::u16string value = k->GetValueW();
  return CopyToRingW(SkipLeadingQuote(std::u16string_view(value)));
}

const char16_t* GetIniUnsectionedWString(const char* file, const char* key) {
  return GetIniWString(file, kIniDefaultSection, key, u"");
}

int GetIniInt(const char* file, const char* section, const char* key, int defaultValue) {
  const gIniKey* k = FindIniKey(file, section, key);
  // The default stands only for a missing key: a key whose text is "abc" gives 0.
  return k ? ParseIniIntN(SkipLeadingQuote(k->GetValue())) : defaultValue;
}

float GetIniFloat(const char* file, const char* section, const char* key, float defaultValue) {
  const gIniKey* k = FindIniKey(file, section, key);
  return k ? ParseIniFloatN(SkipLeadingQuote(k->GetValue())) : defaultValue;
}

const char16_t* GetIniText(const char* file, const char* section, const char* key,
                           const char16_t* defaultValue) {
  // Passing "#UNK" as the default sends a missing key down the same path as a file that spells it
  // out. The test must come before the "#" test below, or it would be looked up as a localisation
  // key.
  const char* text = GetIniString(file, section, key, "#UNK");
  if (!*text || std::strcmp(text, "#UNK") == 0) return defaultValue;
  if (text[0] == '#') return IniCacheStateOf().translate(text, defaultValue);
  // The narrow text still lies in the slot before, so converting into the next one does not
  // overwrite its own source.
  char16_t* out = NextResultBuffer().wide;
  return UTF8ToWideCopy(text, out, sizeof(IniResultBuffer::wide) / sizeof(char16_t)) ? out
                                                                                     : defaultValue;
}

size_t GetIniSectionNames(const char* file, char* buffer, size_t capacity) {
  if (!buffer || capacity == 0) return 0;
  size_t pos = 0;
  if (gINI* ini = GetOrLoadIni(file)) {
    for (const gIniSection* section : ini->SaveOrder()) {
      const std::string_view name = section->GetName();
      // The 2 covers this name's 0 and the final one. With a capacity of 8, "main" needs 6 and
      // fits; "fx" would then need 5 + 2 + 2 = 9, so the list ends there and 6 is returned.
      if (pos + name.size() + 2 > capacity) break;
      std::memcpy(buffer + pos, name.data(), name.size());
      pos += name.size();
      buffer[pos++] = 0;
    }
  }
  buffer[pos++] = 0;
  return pos;
}

bool SetIniString(const char* file, const char* section, const char* key, const char* value,
                  bool save) {
  gINI* ini = nullptr;
  gIniSection* s = SectionToSet(ini, file, section, key);
  if (!s) return false;
  s->SetValue(key, WithoutLineBreaks(std::string(value ? value : "")));
  // Without a save the stored value alone counts as success. `ini` is not null here, because
  // SectionToSet gave a section.
  return !save || SaveOrNote(*ini);
}

bool SetIniWString(const char* file, const char* section, const char* key, const char16_t* value,
                   bool save) {
  gINI* ini = nullptr;
  gIniSection* s = SectionToSet(ini, file, section, key);
  if (!s) return false;
  s->SetValueW(key, WithoutLineBreaks(std::u16string(value ? value : u"")));
  return !save || SaveOrNote(*ini);
}

// std::to_chars writes no terminator, so the last byte is held back and the 0 goes where the
// digits end.
void FormatIniInt(int value, char (&buffer)[128]) {
  *std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr = 0;
}

void FormatIniFloat(float value, char (&buffer)[128]) {
  // The widest float in fixed notation takes 39 digits, a sign and 7 more.
  *std::to_chars(buffer, buffer + sizeof buffer - 1, static_cast<double>(value),
                 std::chars_format::fixed, 6)
       .ptr = 0;
}

bool SetIniInt(const char* file, const char* section, const char* key, int value, bool save) {
  char text[128];
  FormatIniInt(value, text);
  return SetIniString(file, section, key, text, save);
}

// The value passes through six-decimal text, so 0.0000001 is stored as "0.000000" and reads back
// as 0.
bool SetIniFloat(const char* file, const char* section, const char* key, float value, bool save) {
  char text[128];
  FormatIniFloat(value, text);
  return SetIniString(file, section, key, text, save);
}

size_t RemoveIniSection(const char* file, const char* section) {
  gINI* ini = GetOrLoadIni(file);
  if (!ini) return 0;
  ini->RemoveSection(section);
  size_t written = 0;
  SaveOrNote(*ini, &written);
  return written;
}

size_t SaveIni(gINI* ini) {
  // Null is accepted so that SaveIniIfLoaded can pass on FindIni's result directly: a file not in
  // the cache gives 0 and is not loaded.
  return ini ? ini->Save(true) : 0;
}

size_t SaveIniIfLoaded(const char* file) {
  return SaveIni(FindIni(file));
}

int ParseIniInt(const char* text) {
  return text ? ParseIniIntN(text) : 0;
}

float ParseIniFloat(const char* text) {
  return text ? ParseIniFloatN(text) : 0.0f;
}

namespace {

bool IsIniBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The text without the blanks around it, its sign taken off.
std::string_view Unsigned(std::string_view text, bool* negative) {
  while (!text.empty() && IsIniBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsIniBlank(text.back())) text.remove_suffix(1);
  *negative = !text.empty() && text.front() == '-';
  // One sign only: "--5" leaves "-5", and "- 5" leaves a leading blank, both of which the digit
  // checks of the callers refuse.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  return text;
}

}  // namespace

bool ParseIniIntWhole(std::string_view text, int* out) {
  bool negative = false;
  text = Unsigned(text, &negative);
  // Twelve digits cannot overflow the 64-bit sum, which leaves the range check to decide. Leading
  // zeros count towards the limit.
  if (text.empty() || text.size() > 12) return false;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // Negated in 64 bits before the range check, so "-2147483648" is accepted while "2147483648" is
  // not.
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  if (out) *out = static_cast<int>(value);
  return true;
}

bool ParseIniFloatWhole(std::string_view text, float* out) {
  bool negative = false;
  text = Unsigned(text, &negative);
  // Digits first: no "nan", "inf" nor hexadecimal forms.
  if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
    return false;
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // Parsing must use up the whole text: "1.5x" stops at the "x" and is refused, and "1e999" comes
  // back with a range error.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  // The sign is already off, so one upper bound is enough: "1e39" fits a double but is refused
  // here.
  if (!(value <= 3.4028234663852886e38)) return false;  // beyond a float, or not a number
  if (out) *out = static_cast<float>(negative ? -value : value);
  return true;
}

IniTranslateHook SetIniTranslateHook(IniTranslateHook hook) {
  IniTranslateHook old = IniCacheStateOf().translate;
  // The stored hook is thus never null, and GetIniText calls it without a check.
  IniCacheStateOf().translate = hook ? hook : KeepTranslationKey;
  return old;
}

IniSaveBatch::IniSaveBatch() {
  ++IniCacheStateOf().batchDepth;
}

IniSaveBatch::~IniSaveBatch() {
  IniCacheState& s = IniCacheStateOf();
  // Inner batches only lower the count, so their files wait for the outermost one to end.
  if (--s.batchDepth > 0) return;
  std::vector<gINI*> pending;
  // Taken out of the shared state first, so that list is already empty while the saves run.
  pending.swap(s.pendingSaves);
  for (gINI* ini : pending) ini->Save(true);
}
