#pragma once
// The one file manager: every file the engine and the game read or write goes
// through it. A data name (a relative path such as data/menu/main.ini, any
// letter case) is looked for in the language overlay, the added folders, the
// working folder and the active resource pack; the result is an engine path
// that starts with the working folder (".\"). A relative name that climbs out
// of the working folder ("..\..\etc\passwd") names nothing: data files
// cannot reach the user's other files through it. Absolute paths (the user-data
// folders) are used as they are.
#include <cstdint>
#include <vector>

#include "engine/core/base/singleton.h"
#include "engine/core/base/text.h"
#include "engine/core/files/file.h"

// Where a font's files were found: the path of the "fxml" description (kind
// 1) or of the "fh" metrics (kind 0). An empty path when neither was found.
struct FontFileInfo {
  gString path;
  int fontKind = 0;
};

// Why LoadFile handed out nothing. A file that is there but could not be read
// whole differs from a missing one: what it holds is unknown, so nothing may
// be saved over it.
enum class FileLoadError {
  kNone,
  kMissing,
  kEmpty,
  kUnreadable,  // there, but it did not open or a read failed
  // A folder on its way cannot be looked into (a file stands where a folder
  // should, no permission): whether the file is there is unknown.
  kUnreachable,
  kTooLarge,  // larger than kMaxLoadFileBytes
};

// The largest file LoadFile reads whole. Data files are far smaller; a larger
// file is refused before anything is allocated.
inline constexpr int kMaxLoadFileBytes = 256 << 20;

class cFileManager : public cSingleton<cFileManager> {
 public:
  // The path without the working folder and the separators after it, "/"
  // turned into "\" (data\menu\main.ini for .\data\menu\main.ini). Other paths
  // only have their separators turned.
  virtual gString MakeRelativePath(const char* path) = 0;
  // The full path of the first place that holds the name, or an empty text
  // (also for a name that climbs out of the working folder).
  virtual gString FindFile(const char* name) = 0;
  // The name with the extension "fxml", else "fh", in each searched folder.
  virtual FontFileInfo FindFont(const char* name) = 0;
  virtual bool FileExists(const char* name) = 0;
  // For an already resolved path. A directory is not a file.
  virtual bool PathExists(const char* path) = 0;
  // Refuses paths inside the active resource pack.
  virtual bool RemoveFile(const char* path) = 0;
  // For an already resolved path: whether reading it takes it from the
  // active resource pack (a loose copy beside it is then hidden).
  virtual bool IsInResourcePack(const char* path) = 0;
  // Mode kFileModeRead searches for the name; kFileModeWrite takes the name
  // as it is. Null when the file cannot be opened (and for any other mode).
  // The caller hands the file back to Close.
  virtual cFileBase* Open(const char* name, int mode) = 0;
  // Closes and deletes the file; null is ignored.
  virtual void Close(cFileBase* file) = 0;
  // Size in bytes, 0 when missing (and at most INT_MAX).
  virtual int FileSize(const char* name) = 0;
  // Reads the whole file into a new malloc'ed block (freed by the caller with
  // free) and returns its size. A 0 byte follows the data in the block (not
  // counted), so text readers may treat it as a C string. A missing, empty,
  // unreadable or too large file gives 0, leaves *buffer untouched and, when
  // `error` is given, says which.
  virtual int LoadFile(const char* name, char** buffer, FileLoadError* error = nullptr) = 0;
  // Writes the buffer as the whole file `name` (taken as it is). The bytes
  // go to a temporary file beside it that then replaces the old file, so a
  // failed save leaves the old file whole. Returns the bytes written; 0 when
  // the file cannot be written.
  virtual int SaveFile(const char* name, const void* buffer, int count) = 0;
  // Activates the resource pack: from now on paths under the working folder
  // are first looked up in the pack. A zero baseOffset or size takes the
  // whole file. Returns what the pack listener returns (0 without one).
  virtual int AddResourcePack(const char* packName, int baseOffset, int size) = 0;
  virtual void AddFolder(const char* folder) = 0;
  virtual void ClearFolders() = 0;
};

// The file manager, created on first use.
cFileManager* GetFileManager();

// Called by AddResourcePack once the pack is open, so that texts read at
// start-up (the localisation) can be read again from the pack. Null removes
// it.
using ResourcePackListener = int (*)();
void SetResourcePackListener(ResourcePackListener listener);

// Plain file functions over the manager. A handle is an open cFileBase;
// FileRead, FileWrite and FileSize need a valid one.
cFileBase* FileOpen(const char* name, int mode);
int FileClose(cFileBase* file);
int FileRead(cFileBase* file, void* buffer, int count);
// Reads until `count` bytes are in or a read gives nothing (the end, an
// error); returns the bytes read.
int FileReadFully(cFileBase* file, void* buffer, int count);
int FileWrite(cFileBase* file, const void* buffer, int count);
int FileSize(cFileBase* file);
bool FileExists(const char* name);
// LoadFile of the manager (see there).
int FileLoad(const char* name, char** buffer, FileLoadError* error = nullptr);
// The whole file into `bytes`; false (bytes untouched) for a missing, empty
// or unreadable file.
bool FileLoadBytes(const char* name, std::vector<uint8_t>* bytes);
