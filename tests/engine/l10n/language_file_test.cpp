#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/l10n/language_file.h"
#include "engine/l10n/language_info.h"

namespace hw::l10n {
namespace {

namespace fs = std::filesystem;

fs::path FreshDir(const std::string& name) {
  fs::path dir = fs::path(HW_TEST_BINARY_DIR) / "l10n_test" / name;
  fs::remove_all(dir);
  return dir;
}

void WriteRaw(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST(LanguageFile, RoundTripEveryLanguage) {
  const fs::path file = FreshDir("roundtrip") / "nested" / "language";
  EXPECT_FALSE(ReadLanguageFile(file).has_value());
  for (const LanguageInfo& l : Languages()) {
    ASSERT_TRUE(WriteLanguageFile(file, l.number));
    EXPECT_EQ(ReadLanguageFile(file), l.number) << l.name;
  }
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST(LanguageFile, CorruptContentIsIgnoredWithAWarning) {
  const fs::path file = FreshDir("corrupt") / "language";
  for (std::string bytes : {std::string("xx\n"), std::string("\x00\x01\xff", 3), std::string(""),
                            std::string(5000, 'e')}) {
    WriteRaw(file, bytes);
    LogCapture log;
    EXPECT_FALSE(ReadLanguageFile(file).has_value());
    EXPECT_TRUE(log.ContainsSubstring("Ignoring the language file " + file.string()));
    // The file is left for the user to inspect.
    EXPECT_TRUE(fs::exists(file));
  }
  WriteRaw(file, "  de\r\n");
  EXPECT_EQ(ReadLanguageFile(file), kGerman);
}

TEST(LanguageFile, UnknownLanguageIsNotWritten) {
  const fs::path file = FreshDir("unknown") / "language";
  ASSERT_TRUE(WriteLanguageFile(file, kTurkish));
  LogCapture log;
  EXPECT_FALSE(WriteLanguageFile(file, 99));
  EXPECT_EQ(ReadLanguageFile(file), kTurkish);
}

TEST(LanguageFile, UnwritableFolderFailsWithALogLine) {
  const fs::path dir = FreshDir("blocked");
  // A plain file where the folder should be.
  WriteRaw(dir / "x", "");
  LogCapture log;
  EXPECT_FALSE(WriteLanguageFile(dir / "x" / "language", kGerman));
  EXPECT_FALSE(log.Lines().empty());
}

TEST(LanguageFile, DefaultUserDataDir) {
  ::setenv("HOOPWING_DATA_DIR", "/tmp/hwdata", 1);
  EXPECT_EQ(DefaultUserDataDir(), fs::path("/tmp/hwdata"));
  ::unsetenv("HOOPWING_DATA_DIR");
  ::setenv("XDG_DATA_HOME", "/x", 1);
  EXPECT_EQ(DefaultUserDataDir(), fs::path("/x/hoopwing"));
  ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace hw::l10n
