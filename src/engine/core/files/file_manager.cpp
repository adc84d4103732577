/*
 * Turns the names the engine asks for into paths, and loads, saves or removes what stands there,
 * in the active resource pack or on disk. A read first walks the search folders, testing
 * candidates against pack and disk, and then opens the path found, with the pack tried before the
 * disk. Writing, saving and removing skip the search and take the name as given. The search
 * folders are derived from the folder lists, so a change to those lists has to be followed by a
 * rebuild. The free functions at the end pass their work to the single manager or to an open
 * handle.
 */
#include "engine/core/files/file_manager.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/files/file_manager_impl.h"
#include "engine/core/files/file_names.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/language.h"
#include "engine/core/files/log.h"
#include "platform/system/atomic_file.h"
#include "platform/system/paths.h"

namespace {

// There is one slot: setting a second listener replaces the first.
ResourcePackListener gPackListener = nullptr;

bool Empty(const char* text) {
  return !text || !text[0];
}

// A file name as the log shows it: the path the system knows ("/" between
// folders), not the engine's spelling of it.
std::string Shown(const char* name) {
  return platform::NativePath(name ? name : "");
}

// Why a folder on a path's way cannot be looked into, as a person would say it.
std::string WhyUnreachable(int error) {
  if (error == ENOTDIR) return "a file stands where one of its folders should be";
  if (error == EACCES) return "a folder on its way may not be looked into";
  return std::strerror(error);
}

// The log's line for a file that is there (or may be) but was not opened:
// what stands at its place, as a person looking would name it.
void SayWhyNotRead(const char* name, platform::PathKind kind, int error) {
  // Kinds with a sentence of their own log it and return; the others only set `what` and share the
  // last line. A new kind must do one or the other, or a null `what` reaches the %s.
  const std::string shown = Shown(name);
  const char* what = nullptr;
  switch (kind) {
    case platform::PathKind::kRegularFile:
      LogPrintf("File %s is there but cannot be opened", shown.c_str());
      return;
    // LoadFile asks for the kind only after it has seen something at the path, so finding nothing
    // now means that it vanished between the two looks.
    case platform::PathKind::kNothing:
      LogPrintf("File %s went away while it was opened", shown.c_str());
      return;
    case platform::PathKind::kBrokenLink:
      LogPrintf("File %s is a link to a file that is not there: not read", shown.c_str());
      return;
    case platform::PathKind::kLinkLoop:
      LogPrintf("File %s is a link in a loop of links that leads to no file: not read",
                shown.c_str());
      return;
    case platform::PathKind::kUnreachable:
      LogPrintf("File %s cannot be reached (%s): not read", shown.c_str(),
                WhyUnreachable(error).c_str());
      return;
    case platform::PathKind::kFolder:
      what = "a folder";
      break;
    case platform::PathKind::kNamedPipe:
      what = "a named pipe";
      break;
    case platform::PathKind::kDevice:
      what = "a device";
      break;
    case platform::PathKind::kSocket:
      what = "a socket";
      break;
  }
  LogPrintf("File %s is %s, not a regular file: not read", shown.c_str(), what);
}

// A relative name that leads out of the working folder is no data file's.
bool Refused(const char* name) {
  if (!ClimbsOutOfFolder(name ? name : "")) return false;
  LogPrintf("File name %s leads out of the working folder; refused", Shown(name).c_str());
  return true;
}

}  // namespace

cFileManager* GetFileManager() {
  return cFileManager::GetInstance<cFileManagerImpl>();
}

void SetResourcePackListener(ResourcePackListener listener) {
  gPackListener = listener;
}

cFileManagerImpl::cFileManagerImpl() : workingFolder(GetWorkingFolder()) {
  searchPaths.language = GetLanguage();
  searchPaths.Rebuild(workingFolder);
}

gString cFileManagerImpl::MakeRelativePath(const char* path) {
  std::string_view rest = path ? path : "";
  if (rest.substr(0, workingFolder.size()) == workingFolder) {
    rest.remove_prefix(workingFolder.size());
    while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.remove_prefix(1);
  }
  return gString(WithBackslashes(rest));
}

gString cFileManagerImpl::FindFile(const char* name) {
  if (Empty(name) || Refused(name)) return gString();
  // An absolute name is returned without a look at the disk, so a non-empty result proves that the
  // file exists only for relative names.
  if (IsAbsolutePath(name)) return gString(name);
  // The finder tests its candidates through PathExists, so an entry in the pack counts as found
  // just as a loose file does.
  cFileFinder finder(LowerAscii(name),
                     [this](const std::string& p) { return PathExists(p.c_str()); });
  if (!searchPaths.Walk(finder, workingFolder)) return gString();
  return gString(finder.found);
}

FontFileInfo cFileManagerImpl::FindFont(const char* name) {
  FontFileInfo result;
  if (Empty(name) || Refused(name)) return result;
  // Absolute names skip the search folders, and the fxml description wins when both files exist:
  // /fonts/a.ttf gives /fonts/a.fxml with kind 1 if that file is there, else /fonts/a.fh with kind
  // 0.
  if (IsAbsolutePath(name)) {
    const std::string fxml = ChangeFileExtension(name, "fxml");
    if (PathExists(fxml.c_str())) {
      result.path = gString(fxml);
      result.fontKind = kFontKindFxml;
    } else {
      result.path = gString(ChangeFileExtension(name, "fh"));
      result.fontKind = kFontKindFh;
    }
    return result;
  }
  const std::string lowered = LowerAscii(name);
  cFontFinder finder(lowered, [this](const std::string& p) { return PathExists(p.c_str()); });
  if (!searchPaths.Walk(finder, workingFolder)) {
    DebugOutPrintf("Font was not found: %s", lowered.c_str());
    return result;
  }
  result.path = gString(finder.found);
  result.fontKind = finder.fontKind;
  return result;
}

std::string cFileManagerImpl::Resolve(const char* name) {
  if (Empty(name) || Refused(name)) return {};
  if (IsAbsolutePath(name)) return name;
  return std::string(FindFile(name).view());
}

// Tells only that a pack is active and that the path starts with the working folder, not that the
// pack holds such an entry. Code that needs the entry itself also asks pack.Contains or tries
// OpenEntry.
bool cFileManagerImpl::InPack(const std::string& path) const {
  return packActive && path.compare(0, workingFolder.size(), workingFolder) == 0;
}

std::string cFileManagerImpl::PackKey(const std::string& path) {
  return std::string(MakeRelativePath(path.c_str()).view());
}

bool cFileManagerImpl::FileExists(const char* name) {
  const std::string path = Resolve(name);
  return !path.empty() && PathExists(path.c_str());
}

bool cFileManagerImpl::IsInResourcePack(const char* path) {
  if (Empty(path)) return false;
  const std::string p = path;
  return InPack(p) && pack.Contains(PackKey(p).c_str());
}

bool cFileManagerImpl::PathExists(const char* path) {
  if (Empty(path) || Refused(path)) return false;
  const std::string p = path;
  if (InPack(p) && pack.Contains(PackKey(p).c_str())) return true;
  return folderReader.Exists(path);
}

int cFileManagerImpl::FileSize(const char* name) {
  const std::string path = Resolve(name);
  if (path.empty()) return 0;
  // The pack is asked before the disk, as in OpenPath, so the size belongs to the copy that a read
  // would open.
  if (InPack(path)) {
    const std::string key = PackKey(path);
    if (pack.Contains(key.c_str())) return pack.EntrySize(key.c_str());
  }
  // A loose file that the pack lacks is measured on disk, as Open reads it.
  return folderReader.Size(path.c_str());
}

// A read that finds nothing passes an empty path on, which OpenPath turns into null. Write mode
// must not search: the file may not exist yet, and a search could lead to a copy in another
// folder.
cFileBase* cFileManagerImpl::Open(const char* name, int mode) {
  if (mode == kFileModeRead) return OpenPath(std::string(FindFile(name).view()), mode);
  if (mode != kFileModeWrite || Empty(name) || Refused(name)) return nullptr;
  return OpenPath(name, mode);
}

cFileBase* cFileManagerImpl::OpenPath(const std::string& path, int mode) {
  if (path.empty()) return nullptr;
  if (InPack(path)) {
    // Also in write mode: the handle reads the entry and refuses writes.
    if (cFileArchive* entry = pack.OpenEntry(PackKey(path).c_str())) return entry;
  }
  return folderReader.Open(path.c_str(), mode);
}

// The virtual destructor of cFileBase lets this one delete serve both disk files and pack entries.
// The handle must not be used afterwards.
void cFileManagerImpl::Close(cFileBase* file) {
  if (!file) return;
  file->Close();
  delete file;
}

int cFileManagerImpl::LoadFile(const char* name, char** buffer, FileLoadError* error) {
  FileLoadError ignored = FileLoadError::kNone;
  // `why` refers to a local when the caller passes no error, so the code below can set it without
  // a null check. It starts as missing, which is what the early returns report.
  FileLoadError& why = error ? *error : ignored;
  why = FileLoadError::kMissing;
  if (Empty(name) || !buffer) return 0;
  // The name is resolved here and opened with OpenPath, not Open, because the failure branch needs
  // the path itself to find out what stands there.
  const std::string path = Resolve(name);
  if (path.empty()) return 0;
  cFileBase* file = OpenPath(path, kFileModeRead);
  if (!file) {
    // Something that is there but does not open (no permission, a folder in
    // the file's place) is not the same as nothing.
    if (InPack(path) && pack.Contains(PackKey(path).c_str())) {
      LogPrintf("File %s is there but cannot be opened", Shown(name).c_str());
      why = FileLoadError::kUnreadable;
    } else if (folderReader.Present(path.c_str())) {
      // A named pipe or a device is never opened for reading (it could hold
      // the program forever), nor a folder.
      int error = 0;
      const platform::PathKind kind = folderReader.Kind(path.c_str(), &error);
      SayWhyNotRead(name, kind, error);
      why = kind == platform::PathKind::kUnreachable ? FileLoadError::kUnreachable
                                                     : FileLoadError::kUnreadable;
    }
    return 0;
  }
  const int size = file->GetSize();
  // Disk sizes are clamped to INT_MAX, so a 3 GiB file arrives here as 2147483647, above the limit
  // of 268435456, and is reported as too large, not as empty.
  if (size <= 0 || size > kMaxLoadFileBytes) {
    Close(file);
    why = size <= 0 ? FileLoadError::kEmpty : FileLoadError::kTooLarge;
    if (size > 0)
      LogPrintf("File %s: larger than %d bytes; not read", Shown(name).c_str(), kMaxLoadFileBytes);
    return 0;
  }
  // The extra byte holds the 0 that follows the data. If malloc fails, nothing is read and `done`
  // stays 0, so the check below handles both failures, and free accepts the null pointer.
  char* data = static_cast<char*>(std::malloc(static_cast<size_t>(size) + 1));
  const int done = data ? FileReadFully(file, data, size) : 0;
  Close(file);
  // A file that ends before its promised size is not handed out half read.
  if (!data || done != size) {
    LogPrintf("File %s: read %d of %d bytes", Shown(name).c_str(), done, size);
    std::free(data);
    why = FileLoadError::kUnreadable;
    return 0;
  }
  data[size] = 0;
  *buffer = data;
  why = FileLoadError::kNone;
  return size;
}

int cFileManagerImpl::SaveFile(const char* name, const void* buffer, int count) {
  // A null buffer is allowed only with a count of 0, which writes an empty file and returns 0.
  if (Empty(name) || Refused(name) || count < 0 || (!buffer && count > 0)) return 0;
  const std::string path = name;
  // Pack entries cannot be written.
  if (InPack(path) && pack.Contains(PackKey(path).c_str())) return 0;

  // A temporary file beside the target, flushed to disk and renamed over it:
  // a crash never leaves a half-written user file.
  if (!platform::WriteFileAtomic(platform::NativePath(path), buffer, static_cast<size_t>(count))) {
    LogPrintf("File %s: could not be saved", Shown(name).c_str());
    return 0;
  }
  // The save may have created a new name in the folder, so cached listings no longer hold.
  platform::InvalidatePathCache();
  return count;
}

bool cFileManagerImpl::RemoveFile(const char* path) {
  // InPack alone decides here: while a pack is active, no path that starts with the working folder
  // is removed, whether or not the pack has an entry for it. An empty or null path counts as
  // already removed and gives true.
  if (path && (InPack(path) || Refused(path))) return false;
  if (Empty(path)) return true;
  return folderReader.Remove(path);
}

int cFileManagerImpl::AddResourcePack(const char* packName, int baseOffset, int size) {
  // Set before the listener runs, so that files the listener reads are already looked up in the
  // pack.
  packActive = true;
  pack.Open(packName, baseOffset, size);
  return gPackListener ? gPackListener() : 0;
}

void cFileManagerImpl::AddFolder(const char* folder) {
  if (Empty(folder)) return;
  std::string added = IsAbsolutePath(folder) ? std::string(folder)
                                             : WithBackslashes(JoinPath(workingFolder, folder));
  searchPaths.addedFolders.push_back(AddTrailingSeparator(added, '\\'));
  searchPaths.Rebuild(workingFolder);
}

// Drops the overlay folders along with the added ones. The language and the active pack stay as
// they are.
void cFileManagerImpl::ClearFolders() {
  searchPaths.addedFolders.clear();
  searchPaths.overlayFolders.clear();
  searchPaths.Rebuild(workingFolder);
}

cFileBase* FileOpen(const char* name, int mode) {
  return GetFileManager()->Open(name, mode);
}

int FileClose(cFileBase* file) {
  GetFileManager()->Close(file);
  return 1;
}

int FileRead(cFileBase* file, void* buffer, int count) {
  return file->Read(buffer, count);
}

// One Read may give less than was asked. For 100 bytes, a first read of 60 is followed by a
// request for 40 at offset 60. The caller must compare the result with `count` to notice a short
// file.
int FileReadFully(cFileBase* file, void* buffer, int count) {
  int done = 0;
  while (done < count) {
    const int got = file->Read(static_cast<char*>(buffer) + done, count - done);
    if (got <= 0) break;
    done += got;
  }
  return done;
}

int FileWrite(cFileBase* file, const void* buffer, int count) {
  return file->Write(buffer, count);
}

int FileSize(cFileBase* file) {
  return file->GetSize();
}

bool FileExists(const char* name) {
  const std::string copy = name ? name : "";
  return GetFileManager()->FileExists(copy.c_str());
}

int FileLoad(const char* name, char** buffer, FileLoadError* error) {
  return GetFileManager()->LoadFile(name, buffer, error);
}

// Copies the loaded block into the vector, replacing its old contents, and frees the block. The
// closing 0 byte is not copied. On failure LoadFile has allocated nothing for the caller, so the
// early return has nothing to free.
bool FileLoadBytes(const char* name, std::vector<uint8_t>* bytes) {
  char* buffer = nullptr;
  const int size = FileLoad(name, &buffer);
  if (size <= 0) return false;
  bytes->assign(buffer, buffer + size);
  std::free(buffer);
  return true;
}
