#pragma once
// The file manager's implementation (GetFileManager makes it).
#include <string>

#include "engine/core/files/file.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/search_paths.h"
#include "engine/core/files/zip_reader.h"

class cFileManagerImpl : public cFileManager {
 public:
  cFileManagerImpl();

  gString MakeRelativePath(const char* path) override;
  gString FindFile(const char* name) override;
  FontFileInfo FindFont(const char* name) override;
  bool FileExists(const char* name) override;
  bool PathExists(const char* path) override;
  bool RemoveFile(const char* path) override;
  cFileBase* Open(const char* name, int mode) override;
  void Close(cFileBase* file) override;
  int FileSize(const char* name) override;
  int LoadFile(const char* name, char** buffer, FileLoadError* error = nullptr) override;
  int SaveFile(const char* name, const void* buffer, int count) override;
  int AddResourcePack(const char* packName, int baseOffset, int size) override;
  void AddFolder(const char* folder) override;
  void ClearFolders() override;
  bool IsInResourcePack(const char* path) override;

  const cZipReader& Pack() const { return pack; }
  bool IsPackActive() const { return packActive; }

 private:
  // The name as the search sees it: the absolute name unchanged, else the
  // found path of its lower-cased copy (empty when nowhere).
  std::string Resolve(const char* name);
  // Opens a resolved path (the pack entry when the pack holds it).
  cFileBase* OpenPath(const std::string& path, int mode);
  // Whether the path lies under the working folder while the pack is active.
  bool InPack(const std::string& path) const;
  std::string PackKey(const std::string& path);

  cZipReader pack;
  cFileReader folderReader;
  SearchPathList searchPaths;
  bool packActive = false;
  std::string workingFolder;
};
