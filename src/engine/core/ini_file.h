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
// Files start with a byte-order mark: FF FE for UTF-16LE, EF BB BF for UTF-8;
// without one a file is UTF-8 when it is valid UTF-8, else code page 1251.
// Saving always writes UTF-8 with its byte-order mark and CR LF line ends.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ini_name_index.h"

inline constexpr const char* kIniDefaultSection = "qvengine_default_section";

class gIniKey {
 public:
  explicit gIniKey(std::string_view name) : name_(name) {}

  const std::string& GetName() const { return name_; }
  // The narrow (UTF-8) value; made from the wide one when only that is set.
  const std::string& GetValue() const;
  // The wide (UTF-16) value; made from the narrow one when only that is set.
  // Empty when the narrow value is not valid UTF-8.
  const std::u16string& GetValueW() const;

  void SetName(std::string_view name) { name_.assign(name.data(), name.size()); }
  void SetValue(std::string_view value);
  void SetValueW(std::u16string_view value);

  // "name=value" and CR LF.
  void Write(std::string& out) const;

 private:
  std::string name_;
  mutable std::string narrow_;
  mutable std::u16string wide_;
};

class gIniSection {
 public:
  explicit gIniSection(std::string_view name) : name_(name) {}

  const std::string& GetName() const { return name_; }
  gIniKey* FindKey(std::string_view name);
  const gIniKey* FindKey(std::string_view name) const;
  // The key of that name, added when missing; its stored name takes the
  // letter case given here.
  gIniKey& SetKey(std::string_view name);

  // Keys in the order they were first added (the order they are saved in).
  size_t KeyCount() const { return keys_.size(); }
  const gIniKey& KeyAt(size_t i) const { return keys_[i]; }

  // "[name]" and CR LF, then every key.
  void Write(std::string& out) const;

 private:
  std::string name_;
  std::vector<gIniKey> keys_;
  IniNameIndex index_;
};

class gINI {
 public:
  explicit gINI(std::string_view fileName) : fileName_(fileName) {}
  gINI(const gINI&) = delete;
  gINI& operator=(const gINI&) = delete;

  const std::string& GetFileName() const { return fileName_; }

  // Reads the file and parses it. False when the file is missing, empty or
  // could not be converted; the object is then empty (and can still be filled
  // and saved).
  bool Load();
  // Parses a whole file's bytes: byte-order mark, encoding, then the lines.
  // Replaces what the object held. False when there was nothing to parse.
  bool LoadFromBytes(const char* data, size_t size);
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
  // file could not be saved: the modified flag then stays).
  size_t Save(bool force);

  bool IsModified() const { return modified_; }
  void SetModified() { modified_ = true; }
  // The parse stopped at an invalid section header, so the object does not
  // hold the whole file: it is never saved over the file.
  bool IsIncomplete() const { return incomplete_; }

  size_t SectionCount() const { return sections_.size(); }
  const std::vector<gIniSection*>& SaveOrder() const { return saveOrder_; }

 private:
  // The line parser shared by the UTF-8 and the UTF-16 text.
  template <class Unit>
  void ParseLines(const Unit* text, size_t count);
  void Clear();
  gIniSection* DefaultSectionForKeys();
  void RebuildIndex();
  // Reports an invalid header and marks the object incomplete.
  void InvalidHeader(std::string_view header);

  std::string fileName_;
  std::vector<std::unique_ptr<gIniSection>> sections_;
  IniNameIndex index_;
  std::vector<gIniSection*> saveOrder_;
  bool modified_ = false;
  bool incomplete_ = false;
};
