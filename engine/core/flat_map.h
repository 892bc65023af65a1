#pragma once
// A small map kept in one sorted array, for per-frame bookkeeping: with room
// reserved up front, inserting and erasing allocate nothing (a std::map allocates
// a node per key). Lookups are binary searches; inserts and erases move the
// entries after the key, which is cheap for the few dozen entries it is meant for.
// Iteration is in key order. Pointers and iterators into it are invalidated by
// any insert or erase.
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace hw {

template <typename K, typename V>
class FlatMap {
 public:
  using Entry = std::pair<K, V>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  void reserve(std::size_t n) { entries_.reserve(n); }
  std::size_t capacity() const { return entries_.capacity(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

  // The entry of key, made with value when there is none (an existing value stays);
  // the flag says whether it was made.
  std::pair<iterator, bool> try_emplace(const K& key, const V& value) {
    auto it = LowerBound(key);
    if (it != entries_.end() && it->first == key) return {it, false};
    return {entries_.insert(it, Entry{key, value}), true};
  }
  std::size_t erase(const K& key) {
    auto it = LowerBound(key);
    if (it == entries_.end() || it->first != key) return 0;
    entries_.erase(it);
    return 1;
  }
  std::size_t count(const K& key) const { return find(key) != entries_.end() ? 1 : 0; }
  const_iterator find(const K& key) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const Entry& e, const K& k) { return e.first < k; });
    return it != entries_.end() && it->first == key ? it : entries_.end();
  }
  // Throws std::out_of_range for a missing key, as std::map does.
  const V& at(const K& key) const {
    auto it = find(key);
    if (it == entries_.end()) throw std::out_of_range("FlatMap::at: no such key");
    return it->second;
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  iterator LowerBound(const K& key) {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const Entry& e, const K& k) { return e.first < k; });
  }
  std::vector<Entry> entries_;
};

}  // namespace hw
