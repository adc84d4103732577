#pragma once
// Shared helpers for the tests.
#include <string>
#include <vector>

#include "platform/system/message_box.h"

namespace testing_support {

// The temporary folder the test process runs in (also its HOME; the XDG
// folders lie below it). Made fresh for every test process.
const std::string& TestRoot();

// A fresh empty folder below TestRoot().
std::string MakeTempFolder(const std::string& hint = "dir");

// `hint` with a number no earlier call of this process gave, as a user
// folder's name (SetUserFolderSettings): a test that keeps its files under it
// starts with none of an earlier test's.
std::u16string FreshFolderName(const std::string& hint);

// Whether this is the address-sanitized build: its tests run several times
// slower, so a test that walks a long table may walk part of it there, as
// long as the release build walks it all.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// Writes / reads a whole file (native path). WriteFile makes missing parents.
bool WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
std::vector<std::string> ListFolder(const std::string& path);  // sorted names

// Makes a fresh folder below TestRoot() the working folder for its lifetime and
// goes back to the previous one at the end.
class ScopedWorkingFolder {
 public:
  explicit ScopedWorkingFolder(const std::string& hint = "work");
  ~ScopedWorkingFolder();
  ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
  ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string previous_;
  std::string path_;
};

// The next fsync of this process stops the process (SIGSTOP) first: a parent
// that waits for the stop (waitpid with WUNTRACED) and then kills it ends a
// save at a known point, its temporary file written and not yet renamed,
// however fast the machine runs.
void StopAtNextFsync();

// Records message boxes instead of showing them and answers with `answer`.
class MessageBoxRecorder {
 public:
  explicit MessageBoxRecorder(platform::MessageBoxResult answer = platform::MessageBoxResult::Ok);
  ~MessageBoxRecorder();
  const std::vector<platform::MessageBoxRequest>& Requests() const { return requests_; }

 private:
  std::vector<platform::MessageBoxRequest> requests_;
  platform::MessageBoxHook previous_;
};

}  // namespace testing_support
