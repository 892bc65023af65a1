// Opening a damaged preference store: the bytes are the store's file. Whatever
// they hold, opening gives a working store, and a file that is not used is
// moved aside byte for byte, never lost.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Dir() {
  static const fs::path dir = [] {
    hw::Log::SetStderrEnabled(false);
    fs::path d = fs::temp_directory_path() / ("hw-fuzz-prefs-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = Dir();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove(e.path(), ec);
  const fs::path file = dir / "prefs.sqlite";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  {
    auto store = hw::PrefStore::Open(file.string(), hw::SyncMode::Inline);
    hw::fuzz::FuzzCheck(store != nullptr, "opening gives a store");
    (void)store->GetInt("Coin", 0);
    (void)store->GetFloat("SM_Music01", 0.8f);
    (void)store->GetString("Language", "en");
    (void)store->HasKey("Player1_Skin");
    hw::fuzz::FuzzCheck(store->SetInt("Coin", 7) && store->GetInt("Coin") == 7, "the store works after opening");
    store->Flush();
  }
  // A file that was not taken as a store is still there, under its new name.
  bool kept = Read(file) == bytes;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos && name.find("-journal") == std::string::npos)
      kept = kept || Read(e.path()) == bytes;
  }
  // Taken as a store and written to, the file has changed: it must then open as a store.
  if (!kept) {
    auto again = hw::PrefStore::Open(file.string(), hw::SyncMode::Inline);
    hw::fuzz::FuzzCheck(again->IsPersistent() && again->GetInt("Coin") == 7, "a store that was used keeps its writes");
  }
  return 0;
}
