#pragma once
// The process-wide single instance of a component class, held by handle so a
// destroyed instance (say, the previous scene's) reads as empty and the next
// one can take its place. The class decides what happens to a second one.
//
//   class SoundManager : public Component {
//    public:
//     static SoundManager* Instance() { return SingleInstance<SoundManager>::Get(); }
//     void Awake() override {
//       if (!SingleInstance<SoundManager>::Claim(this)) { Destroy(gameObject()); return; }
//       DontDestroyOnLoad(gameObject());
//     }
//   };
#include "engine/core/object.h"

namespace hw {

template <typename T>
class SingleInstance {
 public:
  static T* Get() { return instance_.Get(); }
  // Takes the slot when it is empty (or already ours); false when another lives.
  static bool Claim(T* self) {
    T* cur = instance_.Get();
    if (cur && cur != self) return false;
    instance_ = self;
    return true;
  }
  // Takes the slot whatever holds it; returns the one it replaced (or nullptr).
  static T* Replace(T* self) {
    T* old = instance_.Get();
    instance_ = self;
    return old == self ? nullptr : old;
  }
  // Empties the slot if self holds it.
  static void Release(T* self) {
    if (instance_.Get() == self) instance_ = nullptr;
  }

 private:
  static inline Ref<T> instance_;
};

}  // namespace hw
