/*
 * Holds texts looked up by id and section through GetIniText. Entries stay in texts_ in the order
 * they were added, while sortedIndex_ lists their positions by id, then section. An index handed
 * out thus stays valid as others are added, until Clear.
 */
#include "engine/anim/keyframe/text_container.h"

#include "engine/core/files/ini_cache.h"
#include "engine/render/fonts/font_manager.h"

namespace {

CGlobalTextContainer* gCurrentContainer = nullptr;

bool Empty(const char* text) {
  return text == nullptr || text[0] == 0;
}

}  // namespace

CGlobalText::CGlobalText(const char* textId) : section("Comics") {
  if (!Empty(textId)) id = textId;
}

void CGlobalText::Translate(const char* fileName) {
  // Cleared first, so a failed lookup leaves no earlier translation behind.
  text.clear();
  if (id.empty()) return;
  // A section spelled "NULL" is passed on as a null pointer.
  const char* sectionName = section == "NULL" ? nullptr : section.c_str();
  const char16_t* found = GetIniText(fileName, sectionName, id.c_str(), u"");
  if (found && found[0]) text = found;
}

CGlobalTextContainer::CGlobalTextContainer() {
  texts_.reserve(200);
  sortedIndex_.reserve(200);
  // Only the first container takes the place; later ones leave it alone.
  if (!gCurrentContainer) gCurrentContainer = this;
}

CGlobalTextContainer::~CGlobalTextContainer() {
  if (gCurrentContainer == this) gCurrentContainer = nullptr;
}

CGlobalTextContainer* CGlobalTextContainer::Current() {
  // Made on first use rather than with the other globals, so that no other
  // global object's start-up order matters; it becomes current when no
  // container is.
  static CGlobalTextContainer runWide;
  // The fallback serves when runWide was made while another container was current and that one has
  // since been destroyed.
  return gCurrentContainer ? gCurrentContainer : &runWide;
}

size_t CGlobalTextContainer::LowerBound(const std::string& textId,
                                        const std::string& section) const {
  size_t lo = 0, hi = sortedIndex_.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    const CGlobalText& entry = *texts_[static_cast<size_t>(sortedIndex_[mid])];
    // std::string compares bytes as unsigned, the shorter first on a common
    // prefix.
    int c = entry.id.compare(textId);
    if (c == 0) c = entry.section.compare(section);
    if (c < 0) {
      lo = mid + 1;
    } else {
      // An equal entry also moves hi down, so the result is the first of equals, or the place to
      // insert.
      hi = mid;
    }
  }
  return lo;
}

int32_t CGlobalTextContainer::FindOrAdd(const char* textId) {
  if (Empty(textId)) return -1;
  const std::string id = textId;
  const size_t at = LowerBound(id, "Comics");
  if (at < sortedIndex_.size()) {
    const int32_t index = sortedIndex_[at];
    const CGlobalText& entry = *texts_[static_cast<size_t>(index)];
    // LowerBound gives a position even without a match, so the entry there must be compared.
    if (entry.id == id && entry.section == "Comics") return index;
  }
  return Add(textId);
}

int32_t CGlobalTextContainer::Add(const char* textId) {
  if (Empty(textId)) return -1;
  auto entry = std::make_unique<CGlobalText>(textId);
  entry->Translate(fileName_.c_str());
  // Add does not look for an existing entry: a duplicate goes before its equals, and FindOrAdd
  // then finds the newer one.
  const size_t at = LowerBound(entry->id, entry->section);
  const int32_t index = static_cast<int32_t>(texts_.size());
  texts_.push_back(std::move(entry));
  sortedIndex_.insert(sortedIndex_.begin() + static_cast<std::ptrdiff_t>(at), index);
  return index;
}

const char16_t* CGlobalTextContainer::GetText(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  const CGlobalText& entry = *texts_[static_cast<size_t>(index)];
  // An untranslated text gives null, just like a bad index.
  return entry.text.empty() ? nullptr : entry.text.c_str();
}

void CGlobalTextContainer::Clear() {
  // Both lists must go together, as sortedIndex_ holds positions in texts_.
  sortedIndex_.clear();
  texts_.clear();
}

void CFont::ReleaseFont() {
  ::ReleaseFont(font);
  // Forgetting the font keeps a second call from giving the same reference back twice.
  font = nullptr;
}
