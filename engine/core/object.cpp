#include "engine/core/object.h"

namespace hw {
namespace {

struct Slot {
  Object* obj = nullptr;
  std::uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;
};

Table& TheTable() {
  static Table t;
  return t;
}

std::int32_t g_nextInstanceId = 1;

}  // namespace

Object::Object() {
  instanceId_ = g_nextInstanceId++;
  if (g_nextInstanceId <= 0) g_nextInstanceId = 1;  // ids stay positive and non-zero
  slot_ = ObjectTable::Register(this, generation_);
}

Object::~Object() { ObjectTable::Unregister(slot_); }

Object* ObjectTable::Get(std::uint32_t slot, std::uint32_t generation) {
  Table& t = TheTable();
  if (slot == 0 || slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.obj : nullptr;
}

std::uint32_t ObjectTable::Register(Object* obj, std::uint32_t& generationOut) {
  Table& t = TheTable();
  std::uint32_t idx;
  if (!t.freeList.empty()) {
    idx = t.freeList.back();
    t.freeList.pop_back();
  } else {
    idx = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
    // The free list never holds more than every slot: room made here means
    // freeing objects (in play) never allocates.
    if (t.freeList.capacity() < t.slots.capacity()) t.freeList.reserve(t.slots.capacity());
  }
  t.slots[idx].obj = obj;
  generationOut = t.slots[idx].generation;
  ++t.live;
  return idx;
}

void ObjectTable::Unregister(std::uint32_t slot) {
  Table& t = TheTable();
  if (slot == 0 || slot >= t.slots.size() || !t.slots[slot].obj) return;
  t.slots[slot].obj = nullptr;
  // Generation 0 means "empty handle", so skip it on wrap-around.
  if (++t.slots[slot].generation == 0) t.slots[slot].generation = 1;
  t.freeList.push_back(slot);
  --t.live;
}

std::size_t ObjectTable::LiveCount() { return TheTable().live; }

}  // namespace hw
