/*
 * Game code's static calls end up at one PrefStore held in a function-local static, which Current
 * fills with an in-memory store whenever it is empty. The setters look for a listener first:
 * without one they write straight to the store, with one they go through Tell.
 */
#include "engine/prefs/prefs.h"

#include <cstdio>
#include <utility>

namespace hw {
namespace {

std::unique_ptr<PrefStore>& Slot() {
  static std::unique_ptr<PrefStore> store;
  return store;
}

Prefs::WriteListener& Listener() {
  static Prefs::WriteListener listener;
  return listener;
}

// Runs a write, telling the listener before and after.
template <typename Write>
bool Tell(Prefs::WriteType type, std::string_view key, std::string_view value, Write write) {
  Listener()(false, type, key, value);
  const bool ok = write();
  // A failed write gets no second call, so the listener sees an announcement with no commit after
  // it.
  if (ok) Listener()(true, type, key, value);
  return ok;
}

}  // namespace

void Prefs::SetWriteListener(WriteListener listener) { Listener() = std::move(listener); }

bool Prefs::SetInt(std::string_view key, int value) {
  if (!Listener()) return Current().SetInt(key, value);
  return Tell(WriteType::Int, key, std::to_string(value), [&] { return Current().SetInt(key, value); });
}

bool Prefs::SetFloat(std::string_view key, float value) {
  if (!Listener()) return Current().SetFloat(key, value);
  char text[64];
  // Widening to double is exact, so no bits are lost: 0.5f becomes "0x1p-1".
  std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
  return Tell(WriteType::Float, key, text, [&] { return Current().SetFloat(key, value); });
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
  if (!Listener()) return Current().SetString(key, value);
  return Tell(WriteType::String, key, value, [&] { return Current().SetString(key, value); });
}

void Prefs::Use(std::unique_ptr<PrefStore> store) { Slot() = std::move(store); }

std::unique_ptr<PrefStore> Prefs::Swap(std::unique_ptr<PrefStore> store) {
  std::swap(Slot(), store);
  return store;
}

PrefStore& Prefs::Current() {
  auto& store = Slot();
  // The returned reference lasts only until Use or Swap replaces the store.
  if (!store) store = PrefStore::OpenInMemory();
  return *store;
}

}  // namespace hw
