// Ini files come from data folders, resource packs and the user's own folder:
// any bytes must parse without a fault, and what a parse keeps must save and
// parse back to the same tables; a user file's sections and keys given twice
// are read once, and save so.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/files/ini_file.h"
#include "platform/system/message_box.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The invalid-header box must not wait for anyone.
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gINI ini("fuzz.ini");
  ini.LoadFromBytes(reinterpret_cast<const char*>(data), size);
  const std::string saved = ini.Serialize();

  gINI again("fuzz.ini");
  again.LoadFromBytes(saved.data(), saved.size());
  if (again.IsIncomplete() || again.Serialize() != saved) std::abort();
  for (const gIniSection* section : ini.SaveOrder()) {
    const gIniSection* found = again.FindSection(section->GetName());
    if (!found) std::abort();
    for (const gIniKey* key : section->Keys()) {
      const gIniKey* other = found->FindKey(key->GetName());
      if (!other || other->GetValue() != key->GetValue()) std::abort();
      key->GetValueW();
    }
  }

  // As a user file: each section once, each key once in it; what that saves
  // reads back the same, with nothing given twice.
  gINI user("fuzz.ini");
  user.SetUserFile(true);
  user.LoadFromBytes(reinterpret_cast<const char*>(data), size);
  const std::string userSaved = user.Serialize();
  gINI userAgain("fuzz.ini");
  userAgain.SetUserFile(true);
  userAgain.LoadFromBytes(userSaved.data(), userSaved.size());
  if (userAgain.Serialize() != userSaved) std::abort();
  if (user.SaveOrder().size() != user.SectionCount()) std::abort();
  for (const gIniSection* section : userAgain.SaveOrder())
    if (!userAgain.ReplacedKeys(*section).empty()) std::abort();
  return 0;
}
