#pragma once
// The registry of named particle effects: game objects, widgets and menus
// name an effect ("TaskFlare", "FireWork", ...) and data/fx/pyroeffects.ini
// maps each name (a section) to the particle kit's effect file ("name") and
// the effect's start delay and offsets:
//   [TaskFlare]
//   name = data/fx/task_flare.pyro
//   startTimeout = 0            ; ms between Start and the first emitter step
//   offsetX = 0, offsetY = 0    ; offset of the whole effect
//   offsetX1 = 0, offsetY1 = 0  ; offset of emitter 1, 2, ... (file order)
// The section "main" (any letter case) is not an effect. A name that is
// neither a section nor a registered file is registered as a file of its
// own. Each description loads its kit file once, on first use, and every
// effect object of that name shares it.
//
// Static state, main thread only. The descriptions live until Clear (the end
// of the effects, before graphics end: their files hold kit textures).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/particle_kit/particle_kit.h"

namespace FxManager {

class CParticleDesc {
 public:
  CParticleDesc(std::string section, std::string file)
      : section_(std::move(section)), file_(std::move(file)) {}
  virtual ~CParticleDesc() = default;
  CParticleDesc(const CParticleDesc&) = delete;
  CParticleDesc& operator=(const CParticleDesc&) = delete;

  // Gives back the file held and loads it anew through the file manager
  // (none without the kit or when it cannot be read; the kit logs why). A
  // missing file is named at the first try only: effects ask at every use.
  void LoadEffect();

  const std::string& Section() const { return section_; }
  const std::string& File() const { return file_; }
  platform::PyroKitFile* Effect() const { return effect_.get(); }

 private:
  std::string section_;
  std::string file_;
  std::unique_ptr<platform::PyroKitFile> effect_;
  bool missingReported_ = false;
};

class cPyroManager {
 public:
  static constexpr const char* kSettingsFile = "data/fx/pyroeffects.ini";
  static constexpr size_t kReserved = 100;

  cPyroManager() = delete;

  // Loads the kit library (when it is there), then Clear.
  static void Reset();
  // Registers every section of data/fx/pyroeffects.ini (in file order, up to
  // the first empty name) that is not "main" and has a "name".
  static void BuildRegistry();
  // A new description of both texts, placed in the index by section (byte
  // order, case-sensitive; before equal ones). Its index, or -1 for a null
  // or empty section.
  static int32_t Register(const char* section, const char* file);
  // The description whose section (byFile: whose file) is exactly the name,
  // the latest registered of equal ones; -1 when none is, and for a null or
  // empty name or an empty registry. A name that no file matches is
  // registered as a section and file of its own, and that index returned.
  static int32_t Find(const char* name, bool byFile);
  // The kit file of the description found by section, else by file; loaded
  // on first use (and tried again while it cannot be). Null when there is
  // none.
  static platform::PyroKitFile* FindAndLoad(const char* name);
  // The file of the description at index, loaded on first use; null outside
  // the registry.
  static platform::PyroKitFile* GetEffectFile(int32_t index);

  // The settings file the effects read their keys from: kSettingsFile once
  // the registry is built, empty before.
  static const std::string& GetSettingsFile();
  static int32_t Count();
  // Null outside 0 .. Count() - 1.
  static const CParticleDesc* GetDesc(int32_t index);
  // The description index at a position of the section order.
  static int32_t SortedAt(int32_t position);

  // Destroys every description, reserves room and forgets the settings file:
  // until BuildRegistry every setting reads its default. The kit library
  // stays.
  static void Clear();
};

}  // namespace FxManager
