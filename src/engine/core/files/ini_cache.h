#pragma once
// The run-wide cache of parsed ini files and the calls every part of the
// program reads and writes settings with. Each call names the file by its
// path (relative to the working folder or absolute); the first call that names
// a file loads it, and it stays cached until ClearIniCache. A missing file
// gives an empty object that later sets and saves fill. File names are cached
// without regard to ASCII case, but "game.ini" and ".\game.ini" are two
// entries.
//
// String results live in a ring of four buffers of 2048 bytes shared by every
// string getter: a result stays valid until four further string gets have run,
// so callers that keep a text copy it. Narrow results hold at most 2047 bytes,
// wide ones at most 1023 characters; longer values are cut at a whole
// character.
//
// Main thread only.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/files/ini_file.h"

gINI* GetOrLoadIni(const char* file);
gINI* FindIni(const char* file);  // never loads
// Destroys every cached file without saving.
void ClearIniCache();

// The user's own files (profiles, scores, the user's settings layer), by the
// names the callers use: each is read as a user file (gINI::Load keeps a
// damaged one aside and reads the rest). Replaces the earlier set; files
// already cached keep how they were read.
void SetIniUserFiles(std::vector<std::string> files);
// How a key given more than once in a user file is repaired (see
// IniRepeatedKeyRule): the owner of the files, who knows what their keys
// mean, sets it before the first of them is read. Null keeps the last line's
// value.
void SetIniRepeatedKeyRule(IniRepeatedKeyRule rule);
// Which section a user file's key standing under another belongs in (see
// IniMisplacedKeyRule), set by the owner of the files with the rule above.
// Null reads every key where it stands.
void SetIniMisplacedKeyRule(IniMisplacedKeyRule rule);
// A run that keeps out of the user's files (the developers' road) reads and
// writes none of them: while set, each user file (SetIniUserFiles) is a file
// of this run alone (gINI::SetMemoryOnly), empty at first, whose saves stay
// in memory. Set before the first of them is read. Clearing it forgets the
// run's own copies, so that the next call reads the user's file from disk.
void SetIniUserFilesKeptOut(bool keptOut);
bool IniUserFilesKeptOut();
// Copies the file as it now is on disk to a name of its own beside it
// (KeepFileBytesAside), before a repair writes over it. The copy's path;
// empty when the file is not there or could not be copied, and for a file of
// this run alone, `whyNot` (when given) then saying why. A file whose load
// kept it aside already gives that copy's path, and is not copied again.
std::string KeepIniFileAside(const char* file, std::string* whyNot = nullptr);
// What a repair's log line says of the copy, after "the file as it was":
// "is kept as <copy>", or "could not be kept aside: <why>".
std::string SayKeptAside(const std::string& aside, const std::string& whyNot);

// The value with one leading double quote skipped (a closing one stays), or
// `defaultValue` itself when the section or key is missing. A null or empty
// section name means the default section.
const char* GetIniString(const char* file, const char* section, const char* key,
                         const char* defaultValue);
const char16_t* GetIniWString(const char* file, const char* section, const char* key,
                              const char16_t* defaultValue);
const char16_t* GetIniUnsectionedWString(const char* file, const char* key);
int GetIniInt(const char* file, const char* section, const char* key, int defaultValue);
float GetIniFloat(const char* file, const char* section, const char* key, float defaultValue);
// Display text: the default when the value is missing, empty or "#UNK"; a
// value that begins with "#" is a key of the localisation; any other value is
// the text itself.
const char16_t* GetIniText(const char* file, const char* section, const char* key,
                           const char16_t* defaultValue);
// The section names in save order, each followed by a 0 byte, then one more 0.
// Only whole names that fit in `capacity` (with the final 0) are written.
// Returns the bytes written including the final 0; 0 when capacity is 0.
size_t GetIniSectionNames(const char* file, char* buffer, size_t capacity);

// Setters create the section when missing and mark the file modified. CR and
// LF inside values become blanks (they would start new lines, that is new keys
// or sections, in the saved file). A section or key name that would not read
// back from the saved file (see IniSectionNameReadsBack, IniKeyNameReadsBack)
// is refused with a log line. With `save` the file is saved at once (see
// IniSaveBatch). True when the value was stored and, when a save was asked,
// saved (or noted by an open batch); false when it was refused or the save
// failed (the value then stays in the cache, the file modified).
bool SetIniString(const char* file, const char* section, const char* key, const char* value,
                  bool save);
bool SetIniWString(const char* file, const char* section, const char* key, const char16_t* value,
                   bool save);
// "%d" and "%f" (six decimals), never in the user's locale.
bool SetIniInt(const char* file, const char* section, const char* key, int value, bool save);
bool SetIniFloat(const char* file, const char* section, const char* key, float value, bool save);
// Removes the section and saves the file at once. The bytes written; 0 when
// the save failed.
size_t RemoveIniSection(const char* file, const char* section);
// Writes the file whether or not it is modified. The bytes written; 0 when
// it could not be saved (a file that was not read to its end is never saved
// over, see gINI::IsIncomplete).
size_t SaveIni(gINI* ini);
size_t SaveIniIfLoaded(const char* file);

// Numbers as the dialect writes them. ParseIniInt: blanks and tabs, an
// optional sign, decimal digits up to the first other character (overflow
// wraps). ParseIniFloat: the same with an optional "." and fraction (nine
// fraction digits count); no exponent, so "1e3" gives 1.
int ParseIniInt(const char* text);
float ParseIniFloat(const char* text);
// Whether the whole text (blanks around it aside) is one number of the form
// the setters write, and what it is: an int in decimal within the int's
// range; a finite float as a decimal with an optional sign, fraction and
// exponent. False for an empty text, trailing characters ("12abc"), another
// base ("0x10"), "nan", "inf" or a value that does not fit ("1e999");
// `out` is then untouched. For readers that must tell damage from a value.
bool ParseIniIntWhole(std::string_view text, int* out);
bool ParseIniFloatWhole(std::string_view text, float* out);
// The texts SetIniInt and SetIniFloat store.
void FormatIniInt(int value, char (&buffer)[128]);
void FormatIniFloat(float value, char (&buffer)[128]);

// Display texts that begin with "#" are looked up in the localisation. Until
// it is there the built-in hook gives the key itself back. The hook returns
// a text that stays valid as long as a ring result does. Null restores the
// built-in hook; the old hook is returned.
using IniTranslateHook = const char16_t* (*)(const char* key, const char16_t* defaultValue);
IniTranslateHook SetIniTranslateHook(IniTranslateHook hook);

// Several saves in a row write each file once: while a batch is open, a set
// or removal that asks for a save only notes its file, and the end of the
// outermost batch saves every noted file. Batches nest.
class IniSaveBatch {
 public:
  IniSaveBatch();
  ~IniSaveBatch();
  IniSaveBatch(const IniSaveBatch&) = delete;
  IniSaveBatch& operator=(const IniSaveBatch&) = delete;
};
