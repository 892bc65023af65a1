#pragma once
// The enabled components of one type, in the order they were enabled (cameras,
// lights, renderers the render pass walks). A component holds one as a member,
// adds itself when enabled and removes itself when disabled; the member takes it
// out on destruction too.
#include <algorithm>
#include <vector>

namespace hw {

template <typename T>
class EnabledList {
 public:
  EnabledList() = default;
  EnabledList(const EnabledList&) = delete;
  EnabledList& operator=(const EnabledList&) = delete;
  ~EnabledList() { Remove(); }

  static const std::vector<T*>& All() { return Items(); }

  void Add(T* owner) {
    if (owner_) return;
    owner_ = owner;
    Items().push_back(owner);
  }
  void Remove() {
    if (!owner_) return;
    auto& v = Items();
    v.erase(std::remove(v.begin(), v.end(), owner_), v.end());
    owner_ = nullptr;
  }

 private:
  static std::vector<T*>& Items() {
    // Room up front: showing an object in play should not grow the list.
    static std::vector<T*> items = [] {
      std::vector<T*> v;
      v.reserve(256);
      return v;
    }();
    return items;
  }
  T* owner_ = nullptr;
};

}  // namespace hw
