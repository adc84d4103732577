/*
 * Finds the full path of a data or font name by trying folders in order of priority. Walk
 * refreshes the folder lists when the language has changed, then hands one folder after another to
 * the finder, whose TryFolder builds candidate paths, tests them and records a hit in `found`.
 */
#include "engine/core/files/search_paths.h"

#include "engine/core/base/text.h"
#include "engine/core/files/file_names.h"
#include "engine/core/files/language.h"

cBaseFinder::cBaseFinder(const std::string& name) {
  const size_t separator = name.find_last_of("/\\");
  if (separator == std::string::npos) {
    fileName = name;
  } else {
    // Keeping the separator in `fileDir` lets TryFolder join the parts by plain concatenation, so
    // folders passed to it must end in one too.
    fileDir = WithBackslashes(name.substr(0, separator + 1));
    fileName = name.substr(separator + 1);
  }
}

bool cFileFinder::TryFolder(const std::string& folder) {
  std::string candidate = folder + fileDir + fileName;
  if (!exists_(candidate)) return false;
  found = std::move(candidate);
  return true;
}

bool cFontFinder::TryFolder(const std::string& folder) {
  const std::string base = folder + fileDir + fileName;
  std::string candidate = ChangeFileExtension(base, "fxml");
  if (exists_(candidate)) {
    found = std::move(candidate);
    fontKind = kFontKindFxml;
    return true;
  }
  candidate = ChangeFileExtension(base, "fh");
  if (exists_(candidate)) {
    found = std::move(candidate);
    fontKind = kFontKindFh;
    return true;
  }
  return false;
}

std::string OverlayFolder(const std::string& folder, const std::string& language) {
  if (language.empty()) return folder + "data\\";
  return folder + "data\\_localization\\" + language + "\\";
}

void SearchPathList::Rebuild(const std::string& working) {
  workingFolder = WithBackslashes(AddTrailingSeparator(working, '\\'));
  overlayFolders.clear();
  for (const std::string& folder : addedFolders) {
    overlayFolders.push_back(
        WithBackslashes(AddTrailingSeparator(OverlayFolder(folder, language), '\\')));
  }
  // Derived from `workingFolder`, which must therefore be set first.
  workingOverlay = OverlayFolder(workingFolder, language);
}

bool SearchPathList::Walk(cBaseFinder& finder, const std::string& working) {
  const std::string current = GetLanguage();
  // Only a language change triggers a rebuild here: after altering `addedFolders`, or for another
  // `working`, Rebuild must be called directly, or the old overlays and working folder stay in
  // use.
  if (CompareNoCase(current.c_str(), language.c_str()) != 0) {
    language = current;
    Rebuild(working);
  }
  for (const std::string& folder : overlayFolders) {
    if (finder.TryFolder(folder)) return true;
  }
  for (const std::string& folder : addedFolders) {
    if (finder.TryFolder(folder)) return true;
  }
  return finder.TryFolder(workingOverlay) || finder.TryFolder(workingFolder);
}
