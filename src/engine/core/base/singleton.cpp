/*
 * Keeps heap-allocated singletons in creation order and destroys them from the back, either on
 * request or when the registry itself goes at program exit.
 */
#include "engine/core/base/singleton.h"

#include <cstddef>
#include <vector>

namespace {

// The registry also empties itself when the program exits.
struct Registry {
  std::vector<cSingletonBase*> objects;
  ~Registry() { DestroyAllSingletons(); }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void cSingletonBase::Register() {
  TheRegistry().objects.push_back(this);
}

void DestroyAllSingletons() {
  auto& objects = TheRegistry().objects;
  while (!objects.empty()) {
    cSingletonBase* last = objects.back();
    // Taken off the list before the delete, so a singleton registered by this destructor lands at
    // the back and is destroyed by a later pass.
    objects.pop_back();
    last->ClearInstance();
    delete last;
  }
}

int SingletonCount() {
  return static_cast<int>(TheRegistry().objects.size());
}

cSingletonBase* SingletonAt(int index) {
  const auto& objects = TheRegistry().objects;
  return index >= 0 && index < static_cast<int>(objects.size())
             ? objects[static_cast<size_t>(index)]
             : nullptr;
}
