#pragma once
// Device-dependent resources: objects whose device parts are let go before the
// device is reset and made again after it, and the registry that does that for
// every registered one.
#include <vector>

#include "engine/render/graphics/ref_counter.h"

class gManagedResource : public gRefCounter {
 public:
  ~gManagedResource() override;

  // A name for reports.
  virtual const char* ToString() const;
  // Creates the device objects; the result becomes the loaded flag.
  virtual bool Restore() = 0;
  virtual void Unload() = 0;

  bool IsLoaded() const { return loaded_; }
  void LoadIfNeeded() {
    if (!loaded_) loaded_ = Restore();
  }
  void UnloadIfLoaded() {
    if (loaded_) Unload();
    loaded_ = false;
  }

 private:
  bool loaded_ = false;
};

// The registry of managed resources, in the order they registered. It does not
// own them unless DeleteAllResources is asked to delete them; a resource
// destroyed while registered leaves the registry.
class gResman {
 public:
  static void Register(gManagedResource* resource);
  static void Unregister(gManagedResource* resource);
  static void UnloadAllResources();
  static void RestoreAllResources();
  // At exit: unloads every resource and empties the registry; with
  // `deleteResources` the resources are deleted too.
  static void DeleteAllResources(bool deleteResources);
  static int Count();
};
