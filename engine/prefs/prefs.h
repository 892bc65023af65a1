#pragma once
// Process-wide access to the preference store, for game code. The app opens
// the store once (Prefs::Use(PrefStore::Open(path))); until then, and in tests
// and tools that never do, an in-memory store stands in so calls always work.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs_path.h"

namespace hw {

class Prefs {
 public:
  // Replaces the current store (the old one is closed); null goes back to a
  // fresh in-memory store.
  static void Use(std::unique_ptr<PrefStore> store);
  // The same, handing back the store it replaces (a watched replay plays on an
  // in-memory copy and puts the player's store back untouched).
  static std::unique_ptr<PrefStore> Swap(std::unique_ptr<PrefStore> store);
  static PrefStore& Current();

  static int GetInt(std::string_view key, int def = 0) { return Current().GetInt(key, def); }
  static float GetFloat(std::string_view key, float def = 0.0f) { return Current().GetFloat(key, def); }
  static std::string GetString(std::string_view key, std::string_view def = {}) { return Current().GetString(key, def); }
  static bool SetInt(std::string_view key, int value);
  static bool SetFloat(std::string_view key, float value);
  static bool SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key) { return Current().HasKey(key); }
  static bool DeleteKey(std::string_view key) { return Current().DeleteKey(key); }
  static bool DeleteAll() { return Current().DeleteAll(); }
  static bool Flush() { return Current().Flush(); }

  // Hears of every write made through Prefs: just before it (committed false)
  // and once it has committed (true). Values are text: ints in decimal, floats
  // as exact hex ("%a"). For tools that check what survives a crash; nothing
  // is built for it while no listener is set.
  enum class WriteType { Int, Float, String };
  using WriteListener = std::function<void(bool committed, WriteType type, std::string_view key, std::string_view value)>;
  static void SetWriteListener(WriteListener listener);
  static bool FlushAndWait() { return Current().FlushAndWait(); }
};

}  // namespace hw
