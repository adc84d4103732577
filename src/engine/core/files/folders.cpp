#include "engine/core/files/folders.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/base/text.h"
#include "engine/core/base/utf.h"
#include "engine/core/files/file_names.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "platform/system/debug_output.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"

namespace {

struct FolderState {
  bool settingsGiven = false;  // else game.ini [main] path and name
  std::u16string pathSetting;
  std::u16string nameSetting;
  std::optional<std::u16string> userData;
  std::optional<std::u16string> localData;
  std::optional<std::string> temp;
  bool homelessSaid = false;  // the terminal told where the user's files go
};

FolderState& FolderStateOf() {
  static FolderState state;
  return state;
}

std::u16string Widen(std::string_view utf8) {
  std::u16string out;
  UTF8ToWideN(out, utf8.data(), utf8.size());
  return out;
}

std::string Narrow(std::u16string_view wide) {
  std::string out;
  WideToUTF8N(out, wide.data(), wide.size() * sizeof(char16_t));
  return out;
}

template <class S>
S BackslashesFor(S path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// The application-data root (native) joined with the user sub-folder, in the
// engine's form.
std::u16string AppFolder(const std::string& root) {
  FolderState& s = FolderStateOf();
  if (!s.settingsGiven) {
    s.pathSetting = GetIniWString("game.ini", "main", "path", u"");
    s.nameSetting = GetIniWString("game.ini", "main", "name", u"");
  }
  std::u16string folder = JoinPathW(Widen(root), UserSubFolderName(s.pathSetting, s.nameSetting));
  folder = BackslashesFor(std::move(folder));
  CreateFolderTree(folder);
  return folder;
}

// The root of the user's folders: the system's (XDG_DATA_HOME, else HOME's),
// else, with no home at all, the working folder. Always a full path: files
// named by a relative one are the game's data, and the user's files must be
// known as the user's wherever they live (a damaged one kept aside, never
// read as empty and saved over). Without any folder the user's files are
// kept in memory for the run, and the terminal is told.
std::string UserRoot(const std::string& system) {
  if (!system.empty()) return system;
  const std::string working = platform::AbsoluteWorkingFolder();
  if (!std::exchange(FolderStateOf().homelessSaid, true)) {
    const std::string line =
        working.empty()
            ? "There is no home folder (neither HOME nor XDG_DATA_HOME names one) and no "
              "working folder: the user's files cannot be kept, and none is written\n"
            : "There is no home folder (neither HOME nor XDG_DATA_HOME names one): the user's "
              "files are kept in the working folder " +
                  working + "\n";
    platform::DebugOutput(line.c_str());
  }
  if (working.empty()) SetIniUserFilesKeptOut(true);
  return working;
}

}  // namespace

std::string GetWorkingFolder() {
  return ".\\";
}
std::u16string GetWorkingFolderW() {
  return u".\\";
}

std::u16string UserSubFolderName(std::u16string_view path, std::u16string_view name) {
  if (!path.empty()) {
    // The setting decides where the user's files go and which folder start-up
    // empties: it must not lead out of the application-data folder.
    if (!ClimbsOutOfFolder(Narrow(path))) return std::u16string(path);
    LogAndDebugOutPrintf("game.ini [main] path \"%s\" leads out of the user's folder; not used",
                         Narrow(path).c_str());
  }
  std::u16string out(name);
  for (char16_t& c : out) {
    const bool alnum =
        (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    if (!alnum) c = u'_';
  }
  return out;
}

void SetUserFolderSettings(std::u16string_view path, std::u16string_view name) {
  ResetFolders();
  FolderStateOf().settingsGiven = true;
  FolderStateOf().pathSetting = path;
  FolderStateOf().nameSetting = name;
}

void ResetFolders() {
  FolderStateOf() = FolderState();
}

std::u16string GetUserDataFolderW() {
  FolderState& s = FolderStateOf();
  if (!s.userData) {
    const std::string roaming = UserRoot(platform::RoamingAppDataFolder());
    platform::CreateFolderTree(roaming);
    s.userData = AppFolder(roaming);
  }
  return *s.userData;
}

std::string GetUserDataFolder() {
  return Narrow(GetUserDataFolderW());
}

std::u16string GetLocalDataFolderW() {
  FolderState& s = FolderStateOf();
  if (!s.localData) {
    const std::string local = platform::LocalAppDataFolder();
    // Without a home the local files go beside the user's.
    s.localData = local.empty() ? GetUserDataFolderW() : AppFolder(local);
  }
  return *s.localData;
}

std::string GetLocalDataFolder() {
  return Narrow(GetLocalDataFolderW());
}

std::string GetTempFolder() {
  FolderState& s = FolderStateOf();
  if (!s.temp) {
    s.temp = BackslashesFor(JoinPath(GetLocalDataFolder(), kEngineTempSubFolder));
    CreateFolderTreeUTF8(*s.temp);
  }
  return *s.temp;
}

bool CreateFolderTree(std::u16string_view path) {
  return CreateFolderTreeUTF8(Narrow(path));
}

bool CreateFolderTreeUTF8(std::string_view path) {
  if (path.empty()) return false;
  return platform::CreateFolderTree(platform::NativePath(BackslashesFor(std::string(path))));
}

void ClearFolder(std::u16string_view path) {
  ClearFolderUTF8(Narrow(path));
}

void ClearFolderUTF8(std::string_view path) {
  if (path.empty()) return;
  platform::ClearFolder(platform::NativePath(path));
}

std::u16string JoinFolderPathW(std::u16string_view folder, std::u16string_view name) {
  if (folder.empty()) return std::u16string(name);
  if (folder.back() == u'/') return std::u16string(folder) + std::u16string(name);
  return JoinPathW(folder, name);
}
