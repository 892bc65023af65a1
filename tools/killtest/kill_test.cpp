// Kills headless runs of the game with SIGKILL at random moments and checks the
// preference store each left behind: it opens cleanly (which includes SQLite's
// full integrity check), and every write acknowledged before the kill is there.
//
//   hw_killtest [--rounds N] [--seed S] [--frames F] [--scene NAME] [--keep]
//
// Each round forks a child that runs the scene headless (the sync of the store
// on its own thread, as in the game) and, after every frame, saves as the game
// does when a coin is banked, a checkpoint is reached or a volume is moved, with
// a flush every few frames. The game's own writes count too. The child reports
// each write before it starts and once it has committed; the parent picks a
// moment within the length of an unkilled run, kills, and checks. A key must
// hold its last acknowledged value, or a value of a write to it that had
// started when the kill came. Exit code 0 when every round passed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/headless_runner.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Settings {
  int rounds = 1000;
  unsigned seed = 1;
  int frames = 240;
  std::string scene = "FlightTest";
  bool keep = false;
};

// One line per report: "W|A <type> <key>\t<value>\n" (W: about to write, A: committed).
[[noreturn]] void Child(const Settings& s, const std::string& prefsPath, int fd) {
  hw::Log::SetStderrEnabled(false);
  hw::Prefs::SetWriteListener([fd](bool committed, hw::Prefs::WriteType type, std::string_view key, std::string_view value) {
    std::string line;
    line += committed ? 'A' : 'W';
    line += ' ';
    line += static_cast<char>('0' + static_cast<int>(type));
    line += ' ';
    line.append(key);
    line += '\t';
    line.append(value);
    line += '\n';
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
  });
  hw::app::Options o;
  o.headless = true;
  o.scene = s.scene;
  o.frames = s.frames;
  o.prefsPath = prefsPath;
  const int code = hw::app::RunHeadless(o, [](int frame) {
    hw::Prefs::SetInt(hw::keys::kCoin, frame * 5);
    if (frame % 2 == 0) hw::Prefs::SetFloat(hw::keys::kCheckpointX, static_cast<float>(frame) * 0.37f);
    if (frame % 3 == 0) hw::Prefs::SetFloat(hw::keys::kMusicVolume, static_cast<float>(frame % 101) / 100.0f);
    if (frame % 7 == 0) hw::Prefs::SetString("KillTest_Note", "frame " + std::to_string(frame));
    if (frame % 4 == 3) hw::Prefs::Flush();
  });
  _exit(code == 0 ? 0 : 3);
}

struct KeyState {
  int type = 0;
  bool acked = false;
  std::string acknowledged;          // the last committed value
  std::vector<std::string> pending;  // started after it, not acknowledged
};

std::map<std::string, KeyState> ReadReports(int fd) {
  std::string all;
  char buf[65536];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) all.append(buf, static_cast<size_t>(n));
  std::map<std::string, KeyState> keys;
  size_t at = 0;
  for (size_t end; (end = all.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = all.substr(at, end - at);
    const size_t tab = line.find('\t');
    if (line.size() < 5 || tab == std::string::npos) continue;
    KeyState& k = keys[line.substr(4, tab - 4)];
    k.type = line[2] - '0';
    const std::string value = line.substr(tab + 1);
    if (line[0] == 'W') {
      k.pending.push_back(value);
    } else {
      k.acked = true;
      k.acknowledged = value;
      k.pending.clear();
    }
  }
  // A line cut short by the kill was a report being written: its write may or
  // may not have happened, and it was not acknowledged.
  return keys;
}

std::string Stored(hw::PrefStore& store, const std::string& key, int type) {
  if (!store.HasKey(key)) return "<absent>";
  if (type == 0) return std::to_string(store.GetInt(key, 0));
  if (type == 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(store.GetFloat(key, std::nanf(""))));
    return text;
  }
  return store.GetString(key);
}

// Returns an empty string when the store is as it must be, else what is wrong.
std::string Check(const std::string& path, const std::map<std::string, KeyState>& keys) {
  hw::LogCapture log;
  auto store = hw::PrefStore::Open(path, hw::SyncMode::Inline);
  for (const hw::LogLine& l : log.Lines())
    if (l.level != hw::LogLevel::Info) return "the store did not open cleanly: " + l.text;
  if (!store->IsPersistent()) return "the store is not persistent after reopening";
  for (const auto& [key, k] : keys) {
    if (!k.acked) continue;
    const std::string now = Stored(*store, key, k.type);
    if (now == k.acknowledged) continue;
    bool inFlight = false;
    for (const std::string& p : k.pending) inFlight = inFlight || now == p;
    if (!inFlight) return "\"" + key + "\" holds " + now + ", acknowledged " + k.acknowledged;
  }
  return {};
}

struct Round {
  bool killed = false;
  size_t acked = 0;
  std::string problem;
};

Round RunRound(const Settings& s, const fs::path& dir, std::chrono::microseconds killAfter, bool kill) {
  Round r;
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "prefs.sqlite").string();
  int fds[2];
  if (pipe(fds) != 0) {
    r.problem = "no pipe";
    return r;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    Child(s, path, fds[1]);
  }
  close(fds[1]);
  if (child < 0) {
    close(fds[0]);
    r.problem = "cannot fork";
    return r;
  }
  // Read the reports while waiting, so the child never blocks on a full pipe.
  std::map<std::string, KeyState> keys;
  std::thread reader([&] { keys = ReadReports(fds[0]); });
  int status = 0;
  if (kill) {
    std::this_thread::sleep_for(killAfter);
    ::kill(child, SIGKILL);
  }
  waitpid(child, &status, 0);
  reader.join();
  close(fds[0]);
  r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (!r.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    r.problem = "the run failed on its own (status " + std::to_string(status) + ")";
    return r;
  }
  for (const auto& [key, k] : keys) r.acked += k.acked;
  r.problem = Check(path, keys);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--rounds") s.rounds = std::atoi(next());
    else if (a == "--seed") s.seed = static_cast<unsigned>(std::strtoul(next(), nullptr, 10));
    else if (a == "--frames") s.frames = std::atoi(next());
    else if (a == "--scene") s.scene = next();
    else if (a == "--keep") s.keep = true;
    else {
      std::fprintf(stderr, "usage: hw_killtest [--rounds N] [--seed S] [--frames F] [--scene NAME] [--keep]\n");
      return 2;
    }
  }
  hw::Log::SetStderrEnabled(false);
  const fs::path root = fs::temp_directory_path() / ("hw-killtest-" + std::to_string(getpid()));

  // An unkilled run first: it must pass too, and its length bounds the kill moments.
  const auto t0 = Clock::now();
  Round full = RunRound(s, root / "full", {}, false);
  const auto length = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0);
  if (!full.problem.empty()) {
    std::fprintf(stderr, "hw_killtest: the unkilled run: %s\n", full.problem.c_str());
    return 1;
  }
  std::printf("hw_killtest: unkilled run of %s, %d frames: %.1f ms, %zu keys written to\n", s.scene.c_str(), s.frames,
              length.count() / 1000.0, full.acked);

  std::mt19937 rng(s.seed);
  std::uniform_int_distribution<long> moment(0, length.count() * 11 / 10);
  int failures = 0, killed = 0, withWrites = 0;
  for (int round = 0; round < s.rounds; ++round) {
    const std::chrono::microseconds at(moment(rng));
    const fs::path dir = root / ("round-" + std::to_string(round));
    Round r = RunRound(s, dir, at, true);
    killed += r.killed;
    withWrites += r.acked > 0;
    if (!r.problem.empty()) {
      ++failures;
      std::printf("round %d (kill after %.3f ms, seed %u): %s; store kept in %s\n", round, at.count() / 1000.0, s.seed,
                  r.problem.c_str(), dir.c_str());
    } else if (!s.keep) {
      fs::remove_all(dir);
    }
  }
  if (failures == 0 && !s.keep) fs::remove_all(root);
  std::printf("hw_killtest: %d rounds, %d killed mid-run, %d with acknowledged writes, %d failed\n", s.rounds, killed,
              withWrites, failures);
  return failures == 0 ? 0 : 1;
}
