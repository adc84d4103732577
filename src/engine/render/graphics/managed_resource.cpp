/*
 * Holds one process-wide list of resource pointers and walks it to unload or restore their device
 * parts. Each resource's own loaded flag makes repeated walks harmless, since a second unload or
 * restore of the same object does nothing. The destructor takes an object off the list, so no dead
 * pointer stays registered.
 */
#include "engine/render/graphics/managed_resource.h"

#include <algorithm>

namespace {

// Built at the first call, so registering works even during static initialisation.
std::vector<gManagedResource*>& Registry() {
  static std::vector<gManagedResource*> registry;
  return registry;
}

}  // namespace

gManagedResource::~gManagedResource() {
  gResman::Unregister(this);
}

const char* gManagedResource::ToString() const {
  return "Resiurce unidentified: pls override gManagedResource::ToString";
}

void gResman::Register(gManagedResource* resource) {
  auto& r = Registry();
  // Null and duplicates are ignored, so a resource is visited once per walk.
  if (resource && std::find(r.begin(), r.end(), resource) == r.end()) r.push_back(resource);
}

void gResman::Unregister(gManagedResource* resource) {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), resource), r.end());
}

void gResman::UnloadAllResources() {
  // A copy: an unload may unregister resources.
  const std::vector<gManagedResource*> resources = Registry();
  for (gManagedResource* resource : resources) resource->UnloadIfLoaded();
}

void gResman::RestoreAllResources() {
  // Copied for the same reason as in UnloadAllResources: a Restore that registers something would
  // invalidate the iterators.
  const std::vector<gManagedResource*> resources = Registry();
  for (gManagedResource* resource : resources) resource->LoadIfNeeded();
}

void gResman::DeleteAllResources(bool deleteResources) {
  std::vector<gManagedResource*> resources;
  // The registry is emptied before the loop, so the Unregister in each destructor finds nothing
  // and cannot disturb the walk.
  resources.swap(Registry());
  for (gManagedResource* resource : resources) {
    resource->UnloadIfLoaded();
    if (deleteResources) delete resource;
  }
}

int gResman::Count() {
  return static_cast<int>(Registry().size());
}
