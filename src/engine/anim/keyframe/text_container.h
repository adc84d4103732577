#pragma once
// The run-wide table of the texts of keyframed animations. A node names its
// text by an id; the container translates each id once, from
// data\translation.ini section "Comics", and hands out a fixed index for it,
// so that drawing a text layer costs an index lookup.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGraphFont;

struct CGlobalText {
  // Copies the id; the section is "Comics" and there is no text yet.
  explicit CGlobalText(const char* textId);
  virtual ~CGlobalText() = default;

  // Looks the id up again (a section reading "NULL" means none); a missing
  // or empty translation leaves no text.
  void Translate(const char* fileName);

  std::string id;
  std::string section;
  std::u16string text;  // empty: untranslated
};

class CGlobalTextContainer {
 public:
  // The first container made becomes the current one.
  CGlobalTextContainer();
  CGlobalTextContainer(const CGlobalTextContainer&) = delete;
  CGlobalTextContainer& operator=(const CGlobalTextContainer&) = delete;
  virtual ~CGlobalTextContainer();

  // The container every lookup goes through: the current one, else the one
  // of the run (made on first use and kept until exit).
  static CGlobalTextContainer* Current();

  // The index of the entry with that id, added and translated when new; -1
  // for a null or empty id. Ids compare byte for byte.
  int32_t FindOrAdd(const char* textId);
  // A new entry, translated at once; -1 for a null or empty id.
  int32_t Add(const char* textId);
  // The entry's translation; null for an index out of range or an entry
  // without one.
  const char16_t* GetText(int32_t index) const;
  // Deletes every entry; indexes handed out before become unused.
  void Clear();

  int32_t Count() const { return static_cast<int32_t>(texts_.size()); }
  const std::string& FileName() const { return fileName_; }

 private:
  // Position in sortedIndex_ of the first entry not below (id, section).
  size_t LowerBound(const std::string& textId, const std::string& section) const;

  std::vector<std::unique_ptr<CGlobalText>> texts_;  // an entry's position is its index
  std::vector<int32_t> sortedIndex_;                 // by id, then section
  std::string fileName_ = "data\\translation.ini";
};

// A font holder of text layers: two names and a font reference.
struct CFont {
  CFont() = default;
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;
  virtual ~CFont() { ReleaseFont(); }
  // Gives the font reference back.
  void ReleaseFont();

  std::string name;
  std::string file;
  CGraphFont* font = nullptr;
};
