// A long screenshot run finishes each frame: its resident memory stays near
// that of a one-frame run instead of growing with every frame drawn.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Peak resident set of a finished child in kilobytes, or -1 when it failed.
long PeakKilobytes(int frames, const std::filesystem::path& dir) {
  const std::string png = (dir / ("shot" + std::to_string(frames) + ".png")).string();
  const std::string prefs = (dir / ("prefs" + std::to_string(frames) + ".db")).string();
  const std::string n = std::to_string(frames);
  // A smaller picture than the default keeps the run short; unfinished frames pile up at any size.
  std::vector<std::string> args = {HW_APP_BINARY, "--screenshot", png, "--frames", n, "--scene", "FlightTest",
                                   "--size", "640x360", "--prefs", prefs};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Under the sanitizer build freed memory sits in a quarantine, which would read
  // as growth, and Mesa's until-exit allocations would fail the run as leaks.
  std::vector<std::string> env;
  std::string asan = "ASAN_OPTIONS=";
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.rfind("ASAN_OPTIONS=", 0) == 0) asan = v + ":";
    else env.push_back(v);
  }
  env.push_back(asan + "detect_leaks=0:quarantine_size_mb=0");
  std::vector<char*> envp;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, HW_APP_BINARY, nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  if (!std::filesystem::exists(png)) return -1;
  return usage.ru_maxrss;
}

TEST(ScreenshotRun, ThreeHundredFramesStayWithinATenthOfOneFrame) {
  const std::filesystem::path dir = std::filesystem::path(HW_TEST_BINARY_DIR) / "screenshot_memory";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const long one = PeakKilobytes(1, dir);
  const long many = PeakKilobytes(300, dir);
  ASSERT_GT(one, 0);
  ASSERT_GT(many, 0);
  EXPECT_LE(static_cast<double>(many), 1.1 * static_cast<double>(one)) << one << " KB vs " << many << " KB";
}

}  // namespace
