#pragma once
// Where a data name is looked for: the language overlay of each folder before
// the folder itself, added folders before the working folder.
#include <functional>
#include <string>
#include <vector>

// Looks for one name in one folder at a time. The name is split at its last
// "/" or "\" into fileDir (with that separator, "/" turned into "\") and
// fileName.
class cBaseFinder {
 public:
  explicit cBaseFinder(const std::string& name);
  virtual ~cBaseFinder() = default;
  // True when the folder holds the name; `found` is then the full path.
  virtual bool TryFolder(const std::string& folder) = 0;

  std::string fileName;
  std::string fileDir;
  std::string found;
};

// Tests whether a resolved path exists (the file manager's PathExists).
using PathTest = std::function<bool(const std::string& path)>;

class cFileFinder : public cBaseFinder {
 public:
  cFileFinder(const std::string& name, PathTest exists)
      : cBaseFinder(name), exists_(std::move(exists)) {}
  bool TryFolder(const std::string& folder) override;

 private:
  PathTest exists_;
};

// Within each folder, the "fxml" description of a font before its "fh"
// metrics.
inline constexpr int kFontKindFh = 0;
inline constexpr int kFontKindFxml = 1;

class cFontFinder : public cBaseFinder {
 public:
  cFontFinder(const std::string& name, PathTest exists)
      : cBaseFinder(name), exists_(std::move(exists)) {}
  bool TryFolder(const std::string& folder) override;

  int fontKind = kFontKindFh;

 private:
  PathTest exists_;
};

// The overlay folder of a folder that ends in a separator: folder, then data,
// _localization and the language code, each followed by "\" (folder and
// "data\" alone for an empty code).
std::string OverlayFolder(const std::string& folder, const std::string& language);

struct SearchPathList {
  std::string language;  // the code the overlay folders were built for
  std::vector<std::string> overlayFolders;
  std::vector<std::string> addedFolders;  // each ending in "\"
  std::string workingOverlay;
  std::string workingFolder;  // ending in "\"

  // Rebuilds the overlay folders and the working folder entries from
  // `working` (the engine's working folder) and the added folders.
  void Rebuild(const std::string& working);
  // Picks up a change of the current language (without regard to case), then
  // tries the overlay of every added folder, every added folder, the working
  // overlay and the working folder, and stops at the first that holds the
  // name.
  bool Walk(cBaseFinder& finder, const std::string& working);
};
