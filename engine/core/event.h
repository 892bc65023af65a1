#pragma once
// Multicast notifications without arguments, raised synchronously. Handlers are
// added and removed by identity: a member function on an object, or a free
// function/lambda with a caller-chosen key. Removing an absent handler does
// nothing; raising with no handler is fine.
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace hw {

class Event {
 public:
  struct Key {
    const void* owner = nullptr;
    unsigned char method[sizeof(void (Event::*)())] = {};
    bool operator==(const Key& o) const { return owner == o.owner && std::memcmp(method, o.method, sizeof method) == 0; }
  };

  template <typename T>
  static Key KeyOf(T* obj, void (T::*fn)()) {
    Key k;
    k.owner = obj;
    static_assert(sizeof(fn) <= sizeof(k.method));
    std::memcpy(k.method, &fn, sizeof(fn));
    return k;
  }
  static Key KeyOf(const void* owner) {
    Key k;
    k.owner = owner;
    return k;
  }

  // Subscribe a member function; the same object+method twice is called twice.
  template <typename T>
  void Add(T* obj, void (T::*fn)()) {
    handlers_.push_back({KeyOf(obj, fn), [obj, fn]() { (obj->*fn)(); }});
  }
  template <typename T>
  void Remove(T* obj, void (T::*fn)()) {
    RemoveKey(KeyOf(obj, fn));
  }
  // Subscribe any callable under an identity key (a pointer the caller owns).
  void Add(const void* key, std::function<void()> fn) { handlers_.push_back({KeyOf(key), std::move(fn)}); }
  void Remove(const void* key) { RemoveKey(KeyOf(key)); }

  // Removes the most recently added handler with this identity, as delegates do.
  void RemoveKey(const Key& key) {
    for (size_t i = handlers_.size(); i-- > 0;) {
      if (handlers_[i].key == key) {
        handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  void RemoveAll() { handlers_.clear(); }
  bool Empty() const { return handlers_.empty(); }
  size_t Count() const { return handlers_.size(); }

  // Handlers see the list as it was when raised: one that unsubscribes itself or
  // adds another does not disturb this pass.
  void Invoke() const {
    if (handlers_.empty()) return;
    auto snapshot = handlers_;
    for (auto& h : snapshot) h.fn();
  }
  void operator()() const { Invoke(); }

 private:
  struct Handler {
    Key key;
    std::function<void()> fn;
  };
  std::vector<Handler> handlers_;
};

}  // namespace hw
