#pragma once
// Multicast notifications, raised synchronously, with any arguments (none for
// the game's component notifications). The one mechanism behind component
// events, code listeners of buttons and sliders, the scene manager's loaded and
// unloaded notifications and the log's sinks.
//
//   Event<> RingComboStartedExternal;              // no arguments
//   Event<Scene*, LoadSceneMode> loaded;           // with arguments
//   loaded.Add(this, &Menu::OnLoaded);             // a member function
//   loaded.Add(this, [](Scene*, LoadSceneMode) {}); // any callable under a key
//   loaded.Remove(this);  loaded.Invoke(scene, mode);
//
// Handlers are added and removed by identity: a member function on an object,
// or a callable with a caller-chosen key. The same identity twice is called
// twice; removing takes the most recently added one, as delegates do; removing
// an absent handler does nothing; raising with no handler is fine. Handlers see
// the list as it was when raised: one that removes itself or adds another does
// not disturb that pass.
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/inplace_function.h"

namespace hw {

namespace event_detail {
struct Probe {};
}  // namespace event_detail

template <typename... Args>
class Event {
 public:
  struct Key {
    const void* owner = nullptr;
    unsigned char method[sizeof(void (event_detail::Probe::*)())] = {};
    bool operator==(const Key& o) const { return owner == o.owner && std::memcmp(method, o.method, sizeof method) == 0; }
  };

  template <typename T>
  static Key KeyOf(T* obj, void (T::*fn)(Args...)) {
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

  template <typename T>
  void Add(T* obj, void (T::*fn)(Args...)) {
    handlers_.push_back({KeyOf(obj, fn), [obj, fn](Args... args) { (obj->*fn)(args...); }});
    KeepPassRoom();
  }
  template <typename T>
  void Remove(T* obj, void (T::*fn)(Args...)) {
    RemoveKey(KeyOf(obj, fn));
  }
  void Add(const void* key, InplaceFunction<void(Args...), 48> fn) {
    handlers_.push_back({KeyOf(key), std::move(fn)});
    KeepPassRoom();
  }
  void Remove(const void* key) { RemoveKey(KeyOf(key)); }

  void RemoveKey(const Key& key) {
    for (size_t i = handlers_.size(); i-- > 0;) {
      if (handlers_[i].key == key) {
        handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  void RemoveAll() { handlers_.clear(); }
  // Room for n handlers: adding handlers up to that many allocates nothing.
  void Reserve(size_t n) {
    if (handlers_.capacity() < n) handlers_.reserve(n > 2 * handlers_.capacity() ? n : 2 * handlers_.capacity());
    KeepPassRoom();
  }
  bool Empty() const { return handlers_.empty(); }
  size_t Count() const { return handlers_.size(); }

  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    // The pass walks a copy, kept between raises so raising allocates nothing; a
    // handler raising this same event again gets a copy of its own.
    if (raising_) {
      const std::vector<Handler> nested = handlers_;
      for (auto& h : nested) h.fn(args...);
      return;
    }
    struct Pass {
      const Event* e;
      ~Pass() {
        e->pass_.clear();
        e->raising_ = false;
      }
    } guard{this};
    raising_ = true;
    pass_.assign(handlers_.begin(), handlers_.end());
    for (auto& h : pass_) h.fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Handler {
    Key key;
    InplaceFunction<void(Args...), 48> fn;  // small callables stay off the heap
  };
  // The pass's copy has room for every handler as they are added, so the first
  // raise (a combo's first start in play) allocates nothing. Not while a pass walks
  // it: a handler adding another must not move the list under that pass.
  void KeepPassRoom() {
    if (!raising_ && pass_.capacity() < handlers_.capacity()) pass_.reserve(handlers_.capacity());
  }
  std::vector<Handler> handlers_;
  mutable std::vector<Handler> pass_;
  mutable bool raising_ = false;
};

}  // namespace hw
