/*
 * Keeps one map from lowered keyword to creator function, and makes a window by looking the
 * keyword up and calling what it finds. The public functions test for a null or empty keyword
 * before Key builds a string from it.
 */
#include "engine/ui/widget_factory.h"

#include <map>
#include <string>

#include "engine/core/files/log.h"

namespace {

std::map<std::string, WidgetCreator>& Registry() {
  // Built at the first call, so a registration made during static initialisation still finds it.
  static std::map<std::string, WidgetCreator> registry;
  return registry;
}

// ASCII letters lowered: the keywords compare as CompareNoCase does.
std::string Key(const char* keyword) {
  std::string key = keyword;
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

bool IsEmpty(const char* text) {
  return !text || !text[0];
}

}  // namespace

bool RegisterWidgetType(const char* keyword, WidgetCreator create) {
  if (IsEmpty(keyword) || !create) return false;
  // A new keyword gets a null slot here, which tells a first registration from a takeover; the
  // same creator given twice is not logged.
  WidgetCreator& slot = Registry()[Key(keyword)];
  if (slot && slot != create) DebugOutPrintf("Widget type \"%s\" registered again", keyword);
  slot = create;
  return true;
}

bool UnregisterWidgetType(const char* keyword) {
  return !IsEmpty(keyword) && Registry().erase(Key(keyword)) > 0;
}

bool IsWidgetTypeRegistered(const char* keyword) {
  return !IsEmpty(keyword) && Registry().count(Key(keyword)) > 0;
}

UIWnd* CreateWidgetByType(const char* keyword) {
  if (IsEmpty(keyword)) return nullptr;
  const auto it = Registry().find(Key(keyword));
  return it != Registry().end() ? it->second() : nullptr;
}
