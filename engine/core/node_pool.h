#pragma once
// Keeps the nodes a node-based standard container (std::unordered_map, std::map,
// std::list) frees, and hands them out again: a container whose size goes up and
// down in play allocates only when it grows past its largest size so far. Blocks
// of one object go through the pool (a few sizes: the node, and whatever else a
// library allocates one at a time); arrays, such as a hash map's buckets, go to
// the heap as usual. Freed blocks are chained through themselves, so keeping them
// allocates nothing.
//
//   using Alloc = NodePoolAllocator<std::pair<const K, V>>;
//   using Map = std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, Alloc>;
//   NodePool pool;
//   Map map = Map(0, Map::hasher(), Map::key_equal(), Alloc(&pool));
//
// The pool must outlive every container using it (declare it first); it frees the
// kept blocks when it goes. Not thread-safe.
#include <array>
#include <cstddef>
#include <new>

namespace hw {

class NodePool {
 public:
  NodePool() = default;
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;
  ~NodePool() {
    for (List& l : lists_)
      while (l.head) {
        FreeBlock* b = l.head;
        l.head = b->next;
        ::operator delete(b);
      }
  }

  void* Take(std::size_t bytes) {
    if (List* l = Find(bytes); l && l->head) {
      FreeBlock* b = l->head;
      l->head = b->next;
      return b;
    }
    return ::operator new(bytes < sizeof(FreeBlock) ? sizeof(FreeBlock) : bytes);
  }
  void Give(void* p, std::size_t bytes) {
    List* l = Find(bytes);
    if (!l) l = Claim(bytes);
    if (!l) {
      ::operator delete(p);  // more sizes than the pool keeps
      return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = l->head;
    l->head = b;
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct List {
    std::size_t bytes = 0;
    FreeBlock* head = nullptr;
  };
  List* Find(std::size_t bytes) {
    for (List& l : lists_)
      if (l.bytes == bytes) return &l;
    return nullptr;
  }
  List* Claim(std::size_t bytes) {
    for (List& l : lists_)
      if (l.bytes == 0) {
        l.bytes = bytes;
        return &l;
      }
    return nullptr;
  }
  std::array<List, 4> lists_{};
};

template <typename T>
class NodePoolAllocator {
 public:
  using value_type = T;
  explicit NodePoolAllocator(NodePool* pool) noexcept : pool_(pool) {}
  template <typename U>
  NodePoolAllocator(const NodePoolAllocator<U>& o) noexcept : pool_(o.pool()) {}

  T* allocate(std::size_t n) {
    if (n == 1 && alignof(T) <= alignof(std::max_align_t)) return static_cast<T*>(pool_->Take(sizeof(T)));
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n == 1 && alignof(T) <= alignof(std::max_align_t)) pool_->Give(p, sizeof(T));
    else ::operator delete(p);
  }
  NodePool* pool() const noexcept { return pool_; }

  template <typename U>
  bool operator==(const NodePoolAllocator<U>& o) const noexcept {
    return pool_ == o.pool();
  }
  template <typename U>
  bool operator!=(const NodePoolAllocator<U>& o) const noexcept {
    return pool_ != o.pool();
  }

 private:
  NodePool* pool_;
};

}  // namespace hw
