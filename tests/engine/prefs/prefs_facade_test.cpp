/*
 * Checks the static Prefs calls against whichever store is in use, and the default path a store is
 * opened at. The facade tests swap the shared store through Prefs::Use, so the fixture puts null
 * back after each of them. The path tests change environment variables through EnvVar, whose
 * destructor restores the old values, so one case cannot affect the next.
 */
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "tests/engine/prefs/temp_dir.h"

namespace hw {
namespace {

using test::TempDir;

class PrefsFacade : public ::testing::Test {
 protected:
  void TearDown() override { Prefs::Use(nullptr); }
};

TEST_F(PrefsFacade, WorksWithoutAnyStoreSet) {
  Prefs::Use(nullptr);
  EXPECT_EQ(Prefs::GetInt("Coin", 5), 5);
  EXPECT_TRUE(Prefs::SetInt("Coin", 6));
  EXPECT_EQ(Prefs::GetInt("Coin"), 6);
  EXPECT_FALSE(Prefs::Current().IsPersistent());
}

TEST_F(PrefsFacade, ForwardsToTheStoreInUse) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  Prefs::Use(PrefStore::Open(path));
  EXPECT_EQ(Prefs::Current().Path(), path);
  EXPECT_TRUE(Prefs::SetInt("Coin", 100));
  EXPECT_TRUE(Prefs::SetFloat("SM_Music01", 0.25f));
  EXPECT_TRUE(Prefs::SetString("Lang", "de"));
  EXPECT_TRUE(Prefs::HasKey("Lang"));
  EXPECT_TRUE(Prefs::DeleteKey("Lang"));
  EXPECT_EQ(Prefs::GetString("Lang", "en"), "en");
  EXPECT_TRUE(Prefs::Flush());

  Prefs::Use(nullptr);  // closes the file store
  // The store that null selects does not hold the file's keys, so the 100 read below can only come
  // from reopening the file.
  EXPECT_FALSE(Prefs::HasKey("Coin"));
  Prefs::Use(PrefStore::Open(path));
  EXPECT_EQ(Prefs::GetInt("Coin"), 100);
  // 0.25 is exact in binary, so plain equality holds; the fallback differs so that a lost value
  // would show.
  EXPECT_EQ(Prefs::GetFloat("SM_Music01", 0.8f), 0.25f);
  EXPECT_TRUE(Prefs::DeleteAll());
  EXPECT_FALSE(Prefs::HasKey("Coin"));
}

// Sets or clears an environment variable for one test, restoring it after.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied into a string before the change, because setenv may invalidate the pointer getenv
    // returned.
    if (const char* old = getenv(name)) old_ = old;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~EnvVar() {
    if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty when the variable was unset, which differs from holding an empty string: the destructor
  // unsets it in the first case and sets "" in the second.
  std::optional<std::string> old_;
};

TEST(DefaultPrefsPath, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/u", "/data/xdg/hoopwing/prefs.sqlite"},
      {nullptr, "/home/u", "/home/u/.local/share/hoopwing/prefs.sqlite"},
      {"", "/home/u", "/home/u/.local/share/hoopwing/prefs.sqlite"},
      {"relative/dir", "/home/u", "/home/u/.local/share/hoopwing/prefs.sqlite"},  // not absolute: ignored
      {nullptr, "/home/u/", "/home/u/.local/share/hoopwing/prefs.sqlite"},
  };
  for (const Case& c : cases) {
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(DefaultPrefsPath(), c.expected) << (c.xdg ? c.xdg : "(unset)") << " " << c.home;
  }
}

TEST(DefaultPrefsPath, OpeningItCreatesTheFolders) {
  TempDir dir;
  EnvVar xdg("XDG_DATA_HOME", dir.Path().c_str());
  auto store = PrefStore::Open(DefaultPrefsPath());
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("hoopwing/prefs.sqlite")));
}

}  // namespace
}  // namespace hw
