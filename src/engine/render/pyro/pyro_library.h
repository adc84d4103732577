#pragma once
// The particle kit as the engine loads it: once, the first time effects are
// set up, with the graphics device attached; both then live until the
// program ends. Without the kit (platform::SetPyroKitAvailable(false)) the
// player is told, no library exists, and every effect stays inert.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/particle_kit/particle_kit.h"

namespace PyroParticles {
class CPyroGraphics;
}

// Creates the kit's library and attaches the device. A kit that is not
// there shows the message box and is tried again at the next call; once it
// is there, later calls do nothing, also when it offered no library.
void LoadPyroLibrary();
// Where LoadPyroLibrary gets the library from the kit, given the interface
// version and flags: platform::CreatePyroKitLibrary, unless a test puts in
// another. An empty function restores it.
using PyroKitEntry =
    std::function<std::unique_ptr<platform::PyroKitLibrary>(uint32_t version, uint32_t flags)>;
void SetPyroKitEntry(PyroKitEntry entry);
// Null before LoadPyroLibrary and when the kit offered no library.
platform::PyroKitLibrary* GetPyroKitLibrary();
// The device attached to the library; null as the library.
PyroParticles::CPyroGraphics* GetPyroGraphics();

// Reads an effect file through the file manager and makes its textures. Null
// without a library or when the file cannot be read (the kit logs why). A file
// that cannot be opened is named on the debug output unless `quietIfMissing`.
std::unique_ptr<platform::PyroKitFile> LoadPyroEffect(const char* fileName,
                                                      bool quietIfMissing = false);

// Drops the library and the device (end of the program); a later
// LoadPyroLibrary loads the kit anew. Files and emitters still held then draw
// nothing.
void ReleasePyroLibrary();
