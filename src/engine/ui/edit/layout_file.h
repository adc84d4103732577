#pragma once
// Writing edited geometry back into layout files without harming them.
//
// A layout file is a designer's file: its comments, key order, spacing and
// encoding stay as they are, and only the values of the edited keys change
// (keys the section lacks are added after its last key, a missing section at
// the end of the file). The edits go to the file the layout was read from:
// the language overlay's copy when the name resolved there. A layout read
// from the resource pack is not written (a loose copy would stay hidden by
// the pack). The file is replaced atomically, and the ini cache's copy is
// read again from the new text, so the running game sees the new values.
//
// Main thread only.
#include <string>
#include <vector>

struct LayoutKeyEdit {
  std::string section;
  std::string key;
  std::string value;
};

// The file's bytes with the edits applied. The bytes keep their encoding:
// UTF-16LE with its byte-order mark, or any ASCII-compatible one (UTF-8 with
// or without a mark, code page 1251). New lines end as the file's lines do.
std::string PatchIniText(const std::string& bytes, const std::vector<LayoutKeyEdit>& edits);

// Applies the edits to the layout file `iniFile` as described above. False,
// with a log line, when the name resolves nowhere, to the resource pack, or
// the file cannot be read or replaced.
bool WriteLayoutKeys(const char* iniFile, const std::vector<LayoutKeyEdit>& edits);
