#pragma once
// Small text functions of the game's displays.
#include <string>

// 0 for a null text, else the number of spaces (code 32) plus 1, so the empty
// text gives 1.
int CountWords(const char16_t* text);

// The display texts of the rules' own keys ("#LEVEL", achievement and bonus
// names) stand before the first section of this file.
inline constexpr char kTranslationFile[] = "data/translation.ini";

// The text of the key among the keys before the first section of
// data/translation.ini, or `missing` when it is not there (or the key is
// null). Valid until four further ini string reads.
const char16_t* GetTranslationText(const char* key, const char16_t* missing = u"");

// The display text of key + "_CASE" among the keys before the first section
// of data/translation.ini; when that is missing or empty, the text of the key
// itself (empty when neither exists; null only for a null key). Valid until
// four further ini string reads.
const char16_t* GetCaseTranslation(const char* key);

// "%02d:%02d" of seconds / 60 and seconds % 60 (truncated toward zero) into a
// buffer of at least 16 bytes; returns the length.
int FormatTimeText(int seconds, char* buffer);

// Texts from data are never printf formats. A count goes into a translated
// text through FillCount: the first "%d" becomes the number in decimal and
// every other character, "%" included, stands as it is. FillName does the
// same with the first "%s" and a name. A null text gives the empty text, a
// null name the empty name.
std::string FillCount(const char* text, int count);
std::string FillName(const char* text, const char* name);

// The key of a text that tells a number, in the number's form, the way the
// task rows name their objects: the key itself for one (and for none), its
// "4" form for two to four and its "5" form for five or more, each falling
// back to the key itself when its text is empty. Then the translated text
// with the count in its first "%d" (FillCount). A null key gives the empty
// text.
std::string CountFormKey(const char* key, int count);
std::string TranslateCount(const char* key, int count);
