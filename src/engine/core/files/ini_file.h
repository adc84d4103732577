#pragma once
// One parsed ini file of the engine's dialect (gINI), its sections
// (gIniSection) and keys (gIniKey).
//
// The dialect, as every data file of the game was written for it:
// - a line ends at CR or LF; empty lines vanish; leading blanks are skipped;
// - a line whose first non-blank character is ";" is a comment (nothing else
//   starts one: "#" is an ordinary key, a ";" after a value belongs to it);
// - the key runs to the first blank or "="; every blank and "=" after it is
//   skipped and the rest of the line, less trailing blanks, is the value;
//   quotes mean nothing to the parser;
// - a key that begins with "[" is a section header, cut after its first "]";
//   headers cannot contain blanks; a header without "]" or with an empty name
//   stops the parse (the file is then "incomplete", see gINI::IsIncomplete);
// - keys before any header belong to "qvengine_default_section";
// - section and key names are compared without regard to ASCII case.
// Files start with a byte-order mark: FF FE for UTF-16LE, FE FF for UTF-16BE,
// EF BB BF for UTF-8; without one a file is UTF-8 when it is valid UTF-8,
// else code page 1251.
// Saving always writes UTF-8 with its byte-order mark and CR LF line ends.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/base/large_block_allocator.h"
#include "engine/core/files/ini_name_index.h"
#include "engine/core/files/ini_section_store.h"
#include "engine/core/files/ini_text_arena.h"

inline constexpr const char* kIniDefaultSection = "qvengine_default_section";

// Whether a name that Save writes reads back as the same name. A section name
// must hold no blank, "=" or "]" (the header would end or be cut there); an
// empty one stands for the default section. A key name must not be empty,
// hold a blank or "=", or begin with "[" (a header) or ";" (a comment).
bool IniSectionNameReadsBack(std::string_view name);
bool IniKeyNameReadsBack(std::string_view name);
// A name made of user input (a player's name), stored so that it reads back
// as a section name and at the head of a key name. A name without a blank,
// "=" or "]" that does not begin with "[" or ";" is kept as it is, so that
// names already in files still match; in any other name those characters and
// "%" become "%" and two upper-case hexadecimal digits ("John Smith" is
// "John%20Smith").
std::string EncodeIniName(std::string_view name);

class gINI;

// Chooses the value a user file's key given more than once keeps (its
// lines, or the headers of its section, repeat it): from the values of its
// lines in file order, the one to keep, or a value that joins them. Only the
// file's owner knows what a key means (a player's progress must not go
// back); without a rule the last line's value is kept, as the dialect reads
// it.
using IniRepeatedKeyRule = std::string (*)(std::string_view file, std::string_view section,
                                           std::string_view key,
                                           const std::vector<std::string>& values);

// Names the section a user file's key belongs in when it stands under
// another (a file edited by hand, or keys of two sections mixed up): that
// section's name, or an empty view for a key in its own section. Only the
// file's owner knows which keys are whose.
using IniMisplacedKeyRule = std::string_view (*)(std::string_view file, std::string_view section,
                                                 std::string_view key);

// A key of a section. Its name and value lie side by side in one text of the
// file's arena that this key alone owns (a parse packs each name and value
// side by side in the file's own text). A large file has hundreds of
// thousands of keys, so a key is 12 bytes: the text's address and one word
// with both sizes (a name under 255 bytes, a value under 16 MiB). A longer
// name or value keeps its sizes in the arena, in front of the text. A pointer
// or reference to a key stays valid until the next key is added to the file.
#pragma pack(push, 4)
class gIniKey {
 public:
  std::string_view GetName() const {
    return {text_, IsLong() ? LongSizes().name : sizes_ >> kValueBits};
  }
  // The value as UTF-8. Values set or read as UTF-16 are kept in their UTF-8
  // form (a lone surrogate, which has none, as U+FFFD).
  std::string_view GetValue() const {
    if (IsLong()) {
      const Sizes sizes = LongSizes();
      return {text_ + sizes.name, sizes.value};
    }
    return {text_ + (sizes_ >> kValueBits), sizes_ & kValueMask};
  }
  // The value as UTF-16; bytes that are not strict UTF-8 (files without a
  // signature may hold five-byte forms or encoded surrogates) become U+FFFD.
  std::u16string GetValueW() const;
  // "name=value" and CR LF.
  void Write(std::string& out) const;

 private:
  friend class gINI;
  friend class gIniSection;

  static constexpr uint32_t kValueBits = 24;
  static constexpr uint32_t kValueMask = (uint32_t{1} << kValueBits) - 1;
  static constexpr uint32_t kLongName = 0xFF;  // in the name's bits: sizes in front of the text
  struct Sizes {
    uint64_t name, value;
  };
  static bool FitsWord(size_t name, size_t value) {
    return name < kLongName && value <= kValueMask;
  }
  bool IsLong() const { return (sizes_ >> kValueBits) == kLongName; }
  Sizes LongSizes() const;
  // The text's size stored, for a text that fits the word or has its sizes
  // in front.
  void SetSizes(size_t name, size_t value);

  const char* text_ = nullptr;
  uint32_t sizes_ = 0;
};
#pragma pack(pop)
static_assert(sizeof(gIniKey) == 12);

class gIniSection {
 public:
  gIniSection(gINI* owner, int32_t id, std::string_view name)
      : owner_(owner), name_(name), id_(id) {}

  std::string_view GetName() const { return name_; }
  const gIniKey* FindKey(std::string_view name) const;
  // The key of that name, added when missing; its stored name takes the
  // letter case given here.
  gIniKey& SetKey(std::string_view name);
  // SetKey, then the value (UTF-8 or UTF-16).
  void SetValue(std::string_view key, std::string_view value);
  void SetValueW(std::string_view key, std::u16string_view value);

  // Keys in the order they were first added (the order they are saved in).
  size_t KeyCount() const { return keyCount_; }
  std::vector<const gIniKey*> Keys() const;

  // "[name]" and CR LF, then every key.
  void Write(std::string& out) const;

 private:
  friend class gINI;

  gINI* owner_;
  std::string_view name_;
  int32_t id_;
  // Its keys in the order added, as runs of neighbouring slots of the file's
  // key table: a parse adds a section's keys side by side, so the first run
  // is mostly all; a header repeated further on, or keys set later, start
  // further runs, kept in the file's table of runs.
  int32_t firstKey_ = -1;
  uint32_t firstRunKeys_ = 0;
  int32_t moreRuns_ = -1;  // index into gINI::moreRuns_, or -1
  uint32_t keyCount_ = 0;
  bool indexed_ = false;  // its keys are in the file's key hash table
  bool removed_ = false;
};

class gINI {
 public:
  explicit gINI(std::string_view fileName) : fileName_(fileName) {}
  gINI(const gINI&) = delete;
  gINI& operator=(const gINI&) = delete;

  const std::string& GetFileName() const { return fileName_; }

  // Reads the file and parses it. False when the file is missing, empty or
  // could not be converted; the object is then empty (and can still be filled
  // and saved). A file that is there but could not be read (no permission, an
  // I/O error, too large) leaves the object empty and incomplete: it is never
  // saved over, since what it holds is unknown.
  //
  // A user file (SetUserFile: profiles, scores, the user's settings) that
  // holds lines no save writes (a name with control characters, a section
  // header that would stop the parse, a signature in front of a key: a
  // crash's zeros, a damaged disk, junk), that names a section or a key of
  // a section twice (a file merged by hand or by a sync tool), or that holds
  // a key under a section not its own (SetMisplacedKeyRule), is first
  // kept aside as it is (KeepFileBytesAside), then read for what those
  // lines still say (a header behind stray bytes or split by zeros, a key
  // behind a signature) and without the rest; a section named by two
  // headers is read as one section, a key given twice keeps the value its
  // rule chooses (SetRepeatedKeyRule), and a key under another section is
  // read in its own. Each kind of repair is logged in one line, with its
  // count and the first few by line and name; the object is modified, so
  // that the next save writes a whole file. When it cannot be kept aside, it
  // is read as any file and never saved over. The repaired file is saved at
  // once, so that the next read (in this run or the next) finds nothing to
  // repair again.
  //
  // A file whose last line has no line end (a copy cut short) is read as it
  // stands, said in the log once a run; in a user file that is damage like
  // the above, and a last line that is a key without its "=" (a piece of a
  // name) is left out.
  bool Load();
  void SetUserFile(bool userFile) { userFile_ = userFile; }
  // How a user file's key given more than once is repaired; null keeps the
  // last line's value.
  void SetRepeatedKeyRule(IniRepeatedKeyRule rule) { repeatedKeyRule_ = rule; }
  // Which section a user file's key standing under another belongs in: the
  // parse reads it there (a repair like the others); null reads every key
  // where it stands.
  void SetMisplacedKeyRule(IniMisplacedKeyRule rule) { misplacedKeyRule_ = rule; }
  // A file of this run alone: Load reads nothing (the object stays empty),
  // and Save writes nothing, counting what it would write as written.
  void SetMemoryOnly(bool memoryOnly) { memoryOnly_ = memoryOnly; }
  bool IsMemoryOnly() const { return memoryOnly_; }
  // Where the last Load kept a damaged user file aside; empty when it did not.
  const std::string& KeptAsideAs() const { return keptAside_; }
  // A user file's keys given more than once in a section: the values of the
  // lines whose value the key does not keep (with the last line's value
  // kept, the earlier lines), as name and value in file order (a reader that
  // must not lose any of them finds them here). Empty for other files.
  std::vector<std::pair<std::string, std::string>> ReplacedKeys(const gIniSection& section) const;
  // Parses a whole file's bytes: byte-order mark, encoding, then the lines.
  // Replaces what the object held. False when there was nothing to parse. A
  // user file's sections and keys given twice are read as Load reads them
  // (their repair is said and saved by Load alone).
  bool LoadFromBytes(const char* data, size_t size);
  bool LoadFromBytes(std::string&& bytes);
  // Adds the lines of a UTF-8 / UTF-16 text to what the object holds.
  void ParseQVBuffer(const char* text, size_t size);
  void ParseQVBufferW(const char16_t* text, size_t count);

  // A new section enters the table; either way the section goes to the end of
  // the save order (so a repeated header is saved once per header).
  gIniSection* AddSection(std::string_view name);
  // A null or empty name finds the default section.
  gIniSection* FindSection(const char* name);
  gIniSection* FindSection(std::string_view name);
  // Removes the section and every mention of it in the save order; marks the
  // file modified. False when there was no such section.
  bool RemoveSection(const char* name);

  // The whole file as saved: UTF-8 byte-order mark, then every section in
  // save order.
  std::string Serialize() const;
  // Writes the file when it is modified or `force` is set. Returns the bytes
  // written, 0 when nothing was written (not needed, incomplete file, or the
  // file could not be saved: the modified flag then stays). A save refused or
  // failed is logged once for each file and reason, and shown to the player
  // in a box once for each file, in a run.
  size_t Save(bool force);

  bool IsModified() const { return modified_; }
  void SetModified() { modified_ = true; }
  // Whether the object holds the whole file: the parse may have stopped at an
  // invalid section header, the file was there but could not be read, or a
  // folder on its way could not be looked into (so it may be there).
  // An incomplete object is never saved over the file.
  enum class ReadState { kWhole, kStoppedAtHeader, kUnreadable, kUnreachable };
  ReadState GetReadState() const { return readState_; }
  bool IsIncomplete() const { return readState_ != ReadState::kWhole; }

  size_t SectionCount() const { return sectionCount_; }
  const std::vector<gIniSection*>& SaveOrder() const { return saveOrder_; }

 private:
  friend class gIniSection;

  // The line parser shared by the UTF-8 and the UTF-16 text.
  template <class Unit>
  void ParseLines(const Unit* text, size_t count);
  // AddSection; a `stored` name already lies in the arena or the parsed text.
  gIniSection* AddSection(std::string_view name, bool stored);
  // A header of a user file: a section named again is the same section, in
  // its first place of the save order, the header noted as a repeat. (The
  // dialect saves a section once per header, each time with all its keys,
  // so that a second header would read back as every key given twice.)
  gIniSection* UserFileSection(std::string_view name, int64_t line);
  // The section a user file's key line under `current` is read into: its own,
  // when the misplaced-key rule names another (made when missing, its header
  // then read later as its first). The move is noted for its repair line.
  gIniSection* OwnSection(gIniSection& current, std::string_view key, int64_t line);
  void Clear();
  gIniSection* DefaultSectionForKeys();
  // Leaves out of a user file's bytes the lines no save writes; true when
  // the bytes were replaced by the rest, each kind of repair said in
  // `repairs`.
  bool LeaveOutDamagedLines(std::string& bytes, std::vector<std::string>& repairs) const;
  // The keys a user file's parse found given more than once each keep the
  // value of the rule; the repeats, and the headers that named a section
  // again, are said in `repeatsSaid_`.
  void ResolveRepeats();
  // Keeps a damaged user file's `original` bytes aside, logs its `repairs`
  // and saves the repaired object; when no copy can be made, reads the file
  // as it is (`linesLeftOut`: the repair changed its text) and never saves
  // it over.
  void KeepAsideAndSaveRepairs(std::string&& original, const std::vector<std::string>& repairs,
                               bool linesLeftOut);
  // Says in the log, once a run for each file, a last line without a line
  // end: the file may have been cut short. (A user file's is one of its
  // repairs.)
  void ReportCutShort(const std::string& bytes) const;
  // Reports an invalid header and marks the object incomplete.
  // `line` counts from 1.
  void InvalidHeader(std::string_view header, int64_t line);

  // The slot of the section's key of that name, or -1.
  int32_t FindKey(const gIniSection& section, std::string_view name) const;
  // A new key, its name and value copied into the arena.
  gIniKey& AddKey(gIniSection& section, std::string_view name, std::string_view value);
  // A new key over a text already stored: the name, then the value.
  gIniKey& LinkKey(gIniSection& section, const char* text, size_t nameSize, size_t valueSize);
  // A key line of a parsed UTF-8 text, its name and value moved to `packed`;
  // returns the new packed end. `line` counts from 1.
  char* AddParsedKey(gIniSection& section, char* packed, const char* keyBegin, const char* keyEnd,
                     const char* valueBegin, const char* valueEnd, int64_t line);
  // A key line of a parsed UTF-16 text, converted into the arena.
  void AddParsedKey(gIniSection& section, const char16_t* keyBegin, const char16_t* keyEnd,
                    const char16_t* valueBegin, const char16_t* valueEnd, int64_t line);
  // Keeps the value of a user file's key (slot `k`) that the key's line
  // `line` gives again.
  void NoteRepeat(const gIniSection& section, int32_t k, int64_t line);
  // Calls `visit(slot)` for the section's keys in order while it returns true.
  template <class Visit>
  void VisitKeys(const gIniSection& section, Visit visit) const;
  // The key hash table: enters one key of an indexed section.
  void IndexKey(int32_t section, int32_t k);
  // Gives a key a new value; the name stays, in place when the value is not
  // longer than the old one.
  void SetKeyValue(gIniKey& key, std::string_view value);
  // Copies the name and value into the arena (with the sizes in front when
  // they do not fit the key's word) and points the key there.
  void StoreKeyText(gIniKey& key, std::string_view name, std::string_view value);
  // Points the key at a name and value lying side by side (copied into the
  // arena when their sizes do not fit the key's word).
  void PointKeyAt(gIniKey& key, const char* text, size_t nameSize, size_t valueSize);

  std::string fileName_;
  IniTextArena arena_;
  IniStableStore<gIniSection> sections_;  // removed ones stay, marked
  size_t sectionCount_ = 0;
  IniNameIndex sectionIndex_;
  std::vector<gIniSection*> saveOrder_;
  // Every key of the file. A section's first keys are found by walking its
  // runs (they mostly lie side by side); a section that grows past that many
  // keys enters the file's hash table, keyed by section and name (open
  // addressing, at most half full).
  static constexpr uint32_t kKeysWithoutIndex = 16;
  LargeBlockVector<gIniKey> keys_;
  struct KeyRun {
    int32_t first;
    uint32_t count;
  };
  std::vector<std::vector<KeyRun>> moreRuns_;
  struct IndexSlot {
    int32_t key = -1;  // -1: empty
    int32_t section = 0;
    uint32_t hash = 0;
  };
  std::vector<IndexSlot> keyIndex_;
  size_t indexedKeys_ = 0;
  // Logs a save that did not happen; the box once per file and run.
  void ReportSaveFailure(const std::string& why) const;

  struct ReplacedKey {
    int32_t section;
    std::string name, value;
  };
  std::vector<ReplacedKey> replaced_;
  // A user file's parse: each value a later line of its key replaced, and
  // each header that named a section again.
  struct RepeatedKeyLine {
    int32_t section, key;
    int64_t line;  // of the line that gives the key again
    std::string value;
  };
  std::vector<RepeatedKeyLine> repeatedKeys_;
  struct RepeatedHeader {
    int64_t line;
    std::string name;
  };
  std::vector<RepeatedHeader> repeatedHeaders_;
  std::vector<std::string> repeatsSaid_;
  IniRepeatedKeyRule repeatedKeyRule_ = nullptr;
  // A user file's keys read into their own section, and the sections made
  // for them before their header was read.
  struct MovedKey {
    int64_t line;
    std::string from, key, to;
  };
  std::vector<MovedKey> movedKeys_;
  std::vector<int32_t> madeForMovedKeys_;
  IniMisplacedKeyRule misplacedKeyRule_ = nullptr;
  std::string keptAside_;
  bool modified_ = false;
  bool userFile_ = false;
  bool memoryOnly_ = false;
  ReadState readState_ = ReadState::kWhole;
};

template <class Visit>
void gINI::VisitKeys(const gIniSection& section, Visit visit) const {
  for (uint32_t i = 0; i < section.firstRunKeys_; ++i) {
    if (!visit(section.firstKey_ + static_cast<int32_t>(i))) return;
  }
  if (section.moreRuns_ < 0) return;
  for (const KeyRun& run : moreRuns_[static_cast<size_t>(section.moreRuns_)]) {
    for (uint32_t i = 0; i < run.count; ++i) {
      if (!visit(run.first + static_cast<int32_t>(i))) return;
    }
  }
}

// Forgets which files' save failures were logged and shown in a box this run
// (tests).
void ForgetIniSaveFailureBoxes();
