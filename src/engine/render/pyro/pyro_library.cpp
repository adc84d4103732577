/*
 * Keeps one library and its graphics device in a function-local static and hands out plain
 * pointers to them. LoadPyroLibrary fills it, the getters and LoadPyroEffect read it, and
 * ReleasePyroLibrary empties it, as does the static's destructor at exit. Pointers taken from the
 * getters are dead after that release, so callers should fetch them again.
 */
#include "engine/render/pyro/pyro_library.h"

#include <utility>

#include "engine/core/base/app_messages.h"
#include "engine/core/files/log.h"
#include "engine/render/pyro/pyro_file_io.h"
#include "engine/render/pyro/pyro_graphics.h"
#include "platform/system/paths.h"

namespace {

// The interface flags the engine passes when creating the library.
constexpr uint32_t kPyroLibraryFlags = 2;

struct PyroLoader {
  bool loaded = false;  // the kit was there; no second attempt
  PyroKitEntry entry;
  std::unique_ptr<PyroParticles::CPyroGraphics> device;
  std::unique_ptr<platform::PyroKitLibrary> library;

  ~PyroLoader() { Release(); }
  // The device goes last, because the library points to it until it is detached. The entry
  // function stays, so a later load still uses the one set before.
  void Release() {
    // The library's files may outlive it: they must not keep a dead device.
    if (library) library->AttachDevice(nullptr, 0);
    library.reset();
    device.reset();
    loaded = false;
  }
};

PyroLoader& Loader() {
  static PyroLoader loader;
  return loader;
}

}  // namespace

void LoadPyroLibrary() {
  PyroLoader& loader = Loader();
  if (loader.loaded) return;
  if (!platform::PyroKitAvailable()) {
    appMessageBox("pyro.dll", "file not found", kMessageBoxOkCancel);
    return;
  }
  // Set before the library is made: a null result then still counts as loaded, and only Release
  // makes another attempt possible.
  loader.loaded = true;
  loader.library =
      loader.entry ? loader.entry(platform::kPyroKitVersion, kPyroLibraryFlags)
                   : platform::CreatePyroKitLibrary(platform::kPyroKitVersion, kPyroLibraryFlags);
  if (!loader.library) return;
  loader.device = std::make_unique<PyroParticles::CPyroGraphics>();
  loader.library->AttachDevice(loader.device.get(), 0);
}

void SetPyroKitEntry(PyroKitEntry entry) {
  Loader().entry = std::move(entry);
}

platform::PyroKitLibrary* GetPyroKitLibrary() {
  return Loader().library.get();
}

PyroParticles::CPyroGraphics* GetPyroGraphics() {
  return Loader().library ? Loader().device.get() : nullptr;
}

std::unique_ptr<platform::PyroKitFile> LoadPyroEffect(const char* fileName, bool quietIfMissing) {
  platform::PyroKitLibrary* library = GetPyroKitLibrary();
  if (!library || !fileName) return nullptr;
  // Declared outside the block so that it outlives the reader; the textures are made only once the
  // reader is gone.
  std::unique_ptr<platform::PyroKitFile> file;
  {
    // The kit reads the whole file now; the reader closes right after.
    QVEnginePyroFileIO reader(fileName);
    if (!reader.IsOpen()) {
      if (quietIfMissing) return nullptr;
      DebugOutPrintf("Particle effect %s: the file cannot be opened",
                     platform::NativePath(fileName).c_str());
      return nullptr;
    }
    file = library->LoadEffect(reader, fileName);
  }
  if (file) file->CreateTextures();
  return file;
}

void ReleasePyroLibrary() {
  Loader().Release();
}
