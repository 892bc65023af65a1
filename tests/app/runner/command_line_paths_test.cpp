// Paths given on the command line: a mistyped option never destroys a file that
// is not the game's. --prefs on something that is not a preference store, an
// output path holding a FIFO or a link, and an input file over the size cap are
// refused with exit code 2 and left as they are. Every file here is made in a
// scratch folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "app/headless_runner.h"
#include "app/options.h"
#include "engine/core/file_read.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_text.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/temp_content.h"

namespace hw::app {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the game binary with `args` (from a scratch folder), giving its exit code.
int RunGame(const std::string& args) {
  const int rc = std::system((std::string(HW_APP_BINARY) + " " + args + " >/dev/null 2>&1").c_str());
  EXPECT_TRUE(WIFEXITED(rc)) << args;
  return WEXITSTATUS(rc);
}

class CommandLinePaths : public ::testing::Test {
 protected:
  CommandLinePaths() {
    char tmpl[] = "/tmp/hw-paths-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  ~CommandLinePaths() override { fs::remove_all(dir_); }
  std::string File(const std::string& name) const { return (fs::path(dir_) / name).string(); }
  std::string Headless(const std::string& more) const {
    return "--headless --scene FlightTest --frames 2 --prefs " + File("p.sqlite") + " " + more;
  }
  std::string dir_;
};

TEST_F(CommandLinePaths, PrefsOnAFileThatIsNotAStoreIsRefusedWithCodeTwo) {
  const std::string victim = File("passwd");
  const std::string text = "root:x:0:0:root:/root:/bin/bash\n" + std::string(4000, 'u');
  std::ofstream(victim) << text;
  ASSERT_EQ(mkfifo(File("fifo").c_str(), 0644), 0);
  for (const std::string& target : {victim, File("fifo"), dir_}) {
    EXPECT_EQ(RunGame("--headless --scene FlightTest --frames 2 --prefs " + target), 2) << target;
  }
  EXPECT_EQ(Slurp(victim), text);
  EXPECT_TRUE(fs::is_fifo(File("fifo")));
  for (const auto& e : fs::directory_iterator(dir_)) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "passwd" || name == "fifo") << "left behind: " << name;
  }
  // A new path and an existing store are used as before.
  EXPECT_EQ(RunGame(Headless("")), 0);
  EXPECT_EQ(RunGame(Headless("")), 0);
}

TEST_F(CommandLinePaths, OutputsRefuseFifosAndLinksAndLeaveThemAlone) {
  const std::string victim = File("victim.txt");
  std::ofstream(victim) << "keep me";
  ASSERT_EQ(mkfifo(File("out.fifo").c_str(), 0644), 0);
  fs::create_symlink(victim, File("link"));
  for (const std::string& target : {File("out.fifo"), File("link")}) {
    EXPECT_EQ(RunGame(Headless("--trace " + target)), 2) << target;
    EXPECT_EQ(
        RunGame("--screenshot " + target + " --frames 1 --scene FlightTest --size 64x64 --prefs " + File("p.sqlite")),
        2)
        << target;
  }
  EXPECT_EQ(Slurp(victim), "keep me");
  EXPECT_TRUE(fs::is_fifo(File("out.fifo")));
  EXPECT_TRUE(fs::is_symlink(File("link")));
  // A regular file is replaced: the trace in place, the picture by rename.
  EXPECT_EQ(RunGame(Headless("--trace " + victim)), 0);
  EXPECT_NE(Slurp(victim).find("\"frame\":1"), std::string::npos);
  EXPECT_EQ(RunGame("--screenshot " + File("shot.png") + " --frames 1 --scene FlightTest --size 64x64 --prefs " +
                    File("p.sqlite")),
            0);
  EXPECT_EQ(Slurp(File("shot.png")).substr(1, 3), "PNG");
}

TEST_F(CommandLinePaths, InputOverTheCapIsRefusedWithCodeTwo) {
  {
    std::ofstream big(File("big.txt"));
    const std::string line = "# " + std::string(1022, 'x') + "\n";
    for (std::size_t n = 0; n <= kMaxReadBytes / line.size(); ++n) big << line;
  }
  EXPECT_EQ(RunGame(Headless("--input " + File("big.txt"))), 2);
  // A FIFO that never ends is read up to the cap, then refused.
  ASSERT_EQ(mkfifo(File("endless").c_str(), 0644), 0);
  std::thread writer([path = File("endless")] {
    signal(SIGPIPE, SIG_IGN);
    const int fd = open(path.c_str(), O_WRONLY);
    const std::string chunk(65536, '#');
    while (fd >= 0 && write(fd, chunk.data(), chunk.size()) > 0) {
    }
    if (fd >= 0) close(fd);
  });
  EXPECT_EQ(RunGame(Headless("--input " + File("endless"))), 2);
  writer.join();
  std::ofstream(File("small.txt")) << "0 down Space\n1 up Space\n";
  EXPECT_EQ(RunGame(Headless("--input " + File("small.txt"))), 0);
}

TEST_F(CommandLinePaths, AScreenshotRunEndsCleanlyOnSigtermAndSigint) {
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    const std::string store = File("shot-" + std::to_string(sig) + ".sqlite");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 1);
      dup2(devnull, 2);
      execl(HW_APP_BINARY, HW_APP_BINARY, "--screenshot", File("never.png").c_str(), "--frames", "100000", "--scene",
            "FlightTest", "--size", "64x64", "--prefs", store.c_str(), "--pref", "Coin=77",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    // Once the store holds the preference, the run is under way.
    for (int i = 0; i < 200 && !fs::exists(store); ++i) usleep(20000);
    usleep(500000);
    ASSERT_EQ(kill(child, sig), 0);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 500 && done == 0; ++i) {
      done = waitpid(child, &status, WNOHANG);
      if (done == 0) usleep(10000);
    }
    if (done == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      FAIL() << "the run went on after the signal";
    }
    EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the run";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_FALSE(fs::exists(File("never.png")));
    // What was saved stays saved: the store opens with the preference in it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Coin'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 77);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
}

TEST_F(CommandLinePaths, AGameThatCannotSaveSaysSoOnScreenBeforePlay) {
  // The default store's place holds a folder: the game plays on, in memory, and
  // the first frame already shows the notice.
  fs::create_directories(File("data/hoopwing/prefs.sqlite"));
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", File("data").c_str(), 1);
  Options o;
  o.headless = true;
  o.scene = "MainMenu";
  o.frames = 3;
  std::string title, detail;
  bool activeAtFirstFrame = false;
  LogCapture log;
  const int code = RunHeadless(o, [&](int frame) {
    GameObject* notice = World::Current() ? World::Current()->FindByPath("SaveNotice") : nullptr;
    if (frame == 0 && notice) activeAtFirstFrame = notice->activeInHierarchy();
    if (GameObject* t = World::Current()->FindByPath("SaveNotice/Strip/Title")) title = t->GetComponent<Text>()->text;
    if (GameObject* d = World::Current()->FindByPath("SaveNotice/Strip/Detail")) detail = d->GetComponent<Text>()->text;
  });
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(activeAtFirstFrame);
  EXPECT_EQ(title, "PROGRESS WILL NOT BE SAVED");
  EXPECT_NE(detail.find("prefs.sqlite"), std::string::npos) << detail;
  EXPECT_TRUE(log.ContainsSubstring("Progress will not be saved"));
  EXPECT_TRUE(fs::is_directory(File("data/hoopwing/prefs.sqlite")));
}

TEST(FileRead, CapsEveryKindOfFile) {
  test::TempContent content;
  content.Write("five.txt", "12345");
  ReadOptions four;
  four.cap = 4;
  EXPECT_EQ(ReadWholeFile(content.Path("five.txt"), four).status, ReadStatus::TooLarge);
  four.cap = 5;
  const FileRead ok = ReadWholeFile(content.Path("five.txt"), four);
  ASSERT_TRUE(ok) << ok.error;
  EXPECT_EQ(ok.bytes, "12345");
  EXPECT_EQ(ReadWholeFile(content.Path("scenes")).status, ReadStatus::Folder);
  EXPECT_EQ(ReadWholeFile(content.Path("none.txt")).status, ReadStatus::Missing);
  fs::create_symlink(content.Path("five.txt"), content.Path("link"));
  ReadOptions noLinks;
  noLinks.followLinks = false;
  EXPECT_EQ(ReadWholeFile(content.Path("link"), noLinks).status, ReadStatus::Failed);
  EXPECT_TRUE(ReadWholeFile(content.Path("link")));
  ASSERT_EQ(mkfifo(content.Path("fifo").c_str(), 0644), 0);
  ReadOptions regular;
  regular.regularOnly = true;
  EXPECT_EQ(ReadWholeFile(content.Path("fifo"), regular).status, ReadStatus::Failed);  // and does not wait for a writer
}

}  // namespace
}  // namespace hw::app
