#pragma once
// The enabled components of one type, in the order they were enabled (cameras,
// lights, renderers the render pass walks). A component holds one as a member,
// adds itself when enabled and removes itself when disabled; the member takes it
// out on destruction too.
//
// The lists are per world (a world extension), as the objects are: a second
// world, or the next test's, starts with none. A member keeps the list it joined.
#include <algorithm>
#include <vector>

#include "engine/core/world.h"

namespace hw {

template <typename T>
class EnabledList {
 public:
  EnabledList() = default;
  EnabledList(const EnabledList&) = delete;
  EnabledList& operator=(const EnabledList&) = delete;
  ~EnabledList() { Remove(); }

  // The current world's list; empty without a world.
  static const std::vector<T*>& All() {
    static const std::vector<T*> none;
    World* w = World::Current();
    return w ? w->Extension<Items>().items : none;
  }

  void Add(T* owner) {
    World* w = World::Current();
    if (owner_ || !w) return;
    owner_ = owner;
    list_ = &w->Extension<Items>().items;
    list_->push_back(owner);
  }
  void Remove() {
    if (!owner_) return;
    list_->erase(std::remove(list_->begin(), list_->end(), owner_), list_->end());
    owner_ = nullptr;
    list_ = nullptr;
  }

 private:
  struct Items {
    // Room up front: components first shown in play join without allocating.
    Items() { items.reserve(64); }
    std::vector<T*> items;
  };
  T* owner_ = nullptr;
  std::vector<T*>* list_ = nullptr;
};

}  // namespace hw
