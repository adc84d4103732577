#pragma once
// Engine managers are singletons: a getter creates the manager on first use
// and registers it; DestroyAllSingletons destroys them in reverse order of
// creation, after which a getter creates a new one.

class cSingletonBase {
 public:
  virtual ~cSingletonBase() = default;
  // Forgets the class's static instance pointer (before the object goes).
  virtual void ClearInstance() = 0;
  // Appends this object to the registry.
  virtual void Register();
};

// Per-class base: holds the class's one instance pointer.
template <class T>
class cSingleton : public cSingletonBase {
 public:
  void ClearInstance() override { Slot() = nullptr; }

  // The instance, made as an `Impl` and registered on first use.
  template <class Impl = T>
  static T* GetInstance() {
    if (!Slot()) {
      Impl* object = new Impl();
      Slot() = object;
      object->Register();
    }
    return Slot();
  }
  static T* PeekInstance() { return Slot(); }

 private:
  static T*& Slot() {
    static T* instance = nullptr;
    return instance;
  }
};

// Destroys every registered singleton, last created first.
void DestroyAllSingletons();
// Number of registered singletons, and the one at `index` in order of
// creation (null outside 0 .. count - 1).
int SingletonCount();
cSingletonBase* SingletonAt(int index);
