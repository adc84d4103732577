#pragma once
// The section names of an ini file, followed by those of the files its
// [Include] section names under the keys "0" to "8" (in key order, stopping
// at the first missing or empty key). Includes are not followed further, and
// a name found in several files is listed once per file. The list grows as
// needed, so no section is dropped. Main thread only.
#include <string>
#include <vector>

class IniSectionList {
 public:
  // Replaces the list with the sections of the file and of its includes; a
  // null or empty name or a missing file leaves it empty.
  void Load(const char* file);
  int Count() const { return static_cast<int>(names_.size()); }
  // The name, or null when the index is not in 0 .. Count() - 1.
  const char* At(int index) const;
  void Free() { names_.clear(); }

 private:
  void Append(const char* file);
  std::vector<std::string> names_;
};
