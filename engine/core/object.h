#pragma once
// Every engine object (game objects and components) lives in one slot table.
// Cross-frame references are Ref<T>: a slot index plus a generation. Once the
// target is removed at the end of the frame it was destroyed in, the slot's
// generation moves on and every Ref to it reads as empty.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace hw {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the life of the process, never 0.
  std::int32_t GetInstanceID() const { return instanceId_; }
  // True once Destroy() was asked for this object (it is still usable until removed).
  bool IsDestroyRequested() const { return destroyRequested_; }

  std::uint32_t SlotIndex() const { return slot_; }
  std::uint32_t SlotGeneration() const { return generation_; }

 protected:
  friend class World;
  friend class GameObject;
  bool destroyRequested_ = false;

 private:
  std::int32_t instanceId_ = 0;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

// The slot table. Lookups are O(1).
class ObjectTable {
 public:
  static Object* Get(std::uint32_t slot, std::uint32_t generation);
  static std::uint32_t Register(Object* obj, std::uint32_t& generationOut);
  static void Unregister(std::uint32_t slot);
  static std::size_t LiveCount();
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    Reset(o.Get());
  }

  void Reset(T* p = nullptr) {
    if (p) {
      slot_ = p->SlotIndex();
      gen_ = p->SlotGeneration();
    } else {
      slot_ = 0;
      gen_ = 0;
    }
  }
  // The target, or nullptr when empty or destroyed.
  T* Get() const {
    if (gen_ == 0) return nullptr;
    Object* o = ObjectTable::Get(slot_, gen_);
    return static_cast<T*>(o);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator!=(std::nullptr_t) const { return Get() != nullptr; }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t gen_ = 0;
};

}  // namespace hw
