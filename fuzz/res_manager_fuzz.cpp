// The resource catalogue reads data/resources.xml from the data folder or the
// resource pack: any bytes must load without a fault, and every entry the
// document holds must then be found by its path and by its name.
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/settings/res_manager.h"
#include "memory_input.h"

namespace {

std::string Backslashed(const char* path) {
  std::string out = path;
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

// Every child of the category with a path or a name is found by both.
template <class Find>
void CheckCategory(const pugi::xml_node& root, const char* category, Find find) {
  for (pugi::xml_node n : root.child(category).children()) {
    const std::string path = Backslashed(n.attribute("path").as_string());
    const std::string name = n.attribute("name").as_string();
    if (!path.empty() && !find(path.c_str())) std::abort();
    if (!name.empty() && !find(name.c_str())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_memory::Put("data/resources.xml", data, size);
  cResManagerImpl catalogue;
  catalogue.Load();

  pugi::xml_document doc;
  if (!doc.load_buffer(data, size)) return 0;
  const pugi::xml_node root = doc.child("properties");
  CheckCategory(root, "sprites_properties", [&](const char* k) { return catalogue.FindSprite(k); });
  CheckCategory(root, "fonts_properties", [&](const char* k) { return catalogue.FindFont(k); });
  CheckCategory(root, "sounds_properties", [&](const char* k) { return catalogue.FindSound(k); });
  CheckCategory(root, "music_properties", [&](const char* k) { return catalogue.FindMusic(k); });
  for (pugi::xml_node n : root.child("events_properties").children()) {
    const std::string name = n.attribute("name").as_string();
    if (!name.empty() && !catalogue.FindEvent(name.c_str())) std::abort();
  }
  return 0;
}
