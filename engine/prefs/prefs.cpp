#include "engine/prefs/prefs.h"

#include <utility>

namespace hw {
namespace {

std::unique_ptr<PrefStore>& Slot() {
  static std::unique_ptr<PrefStore> store;
  return store;
}

}  // namespace

void Prefs::Use(std::unique_ptr<PrefStore> store) { Slot() = std::move(store); }

PrefStore& Prefs::Current() {
  auto& store = Slot();
  if (!store) store = PrefStore::OpenInMemory();
  return *store;
}

}  // namespace hw
