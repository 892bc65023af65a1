// Runs a fuzz target without libFuzzer: every seed file as it is, then a fixed
// number of deterministic mutations of each (bit flips, interesting numbers and
// tokens, cut, repeated and spliced ranges), so the same inputs run every time.
//
//   fuzz_<name> [--mutations N] [--seed S] SEED_FILE_OR_DIR...
//
// A crash, a sanitizer report or a broken invariant ends the run with a failure;
// the input that did it is written to fuzz-crash-<name>.bin in the working folder.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_target.h"

namespace {

namespace fs = std::filesystem;

struct Rng {
  std::uint64_t s;
  std::uint64_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  std::size_t Below(std::size_t n) { return n ? static_cast<std::size_t>(Next() % n) : 0; }
};

// Values that reached faults before: out-of-range numbers, deep nesting, paths
// out of the folder, control characters, keys of the formats.
const char* const kTokens[] = {
    "1e400", "-1e400", "1e39", "-7", "2147483647", "2147483648", "4294967296", "5000000000", "18446744073709551616",
    "-2147483649", "NaN", "nan", "inf", "0.5", "[[[[[[[[[[[[[[[[", "]]]]]]]]", "{\"a\":{\"a\":{\"a\":", "}}}", "../",
    "../../outside/Evil", "/etc/passwd", "\\u0000", "\"\"", "null", "true", "\"template\":\"Ring\"",
    "\"children\":[{\"template\":\"Ring\"}]", "\"position\":[1,2,3]", "\"components\":[{\"type\":\"Transform\"}]",
    "\"settings\":{}", "\"scenes\":[\"FlightTest\"]", "\t", "\n", "\r\n", "#", "\\n", "\\", "click ", " down Space",
    " touch-down 9223372036854775807 1 1", "SQLite format 3", "\xff\xfe", "\xc3\x28",
};

std::string Mutate(const std::string& in, const std::vector<std::string>& seeds, Rng& rng) {
  std::string s = in;
  const int steps = 1 + static_cast<int>(rng.Below(4));
  for (int n = 0; n < steps; ++n) {
    switch (rng.Below(7)) {
      case 0:  // flip a bit
        if (!s.empty()) s[rng.Below(s.size())] ^= static_cast<char>(1u << rng.Below(8));
        break;
      case 1:  // a random byte
        if (!s.empty()) s[rng.Below(s.size())] = static_cast<char>(rng.Below(256));
        break;
      case 2: {  // insert a token
        const char* t = kTokens[rng.Below(std::size(kTokens))];
        s.insert(rng.Below(s.size() + 1), t);
        break;
      }
      case 3: {  // replace a number-ish run with a token
        if (s.empty()) break;
        size_t at = rng.Below(s.size());
        size_t end = at;
        while (end < s.size() && (std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == '.' || s[end] == '-')) ++end;
        s.replace(at, end - at, kTokens[rng.Below(10)]);
        break;
      }
      case 4: {  // cut a range
        if (s.empty()) break;
        size_t at = rng.Below(s.size());
        s.erase(at, rng.Below(std::min<size_t>(s.size() - at, 64) + 1));
        break;
      }
      case 5: {  // repeat a range
        if (s.empty()) break;
        size_t at = rng.Below(s.size());
        size_t len = rng.Below(std::min<size_t>(s.size() - at, 32) + 1);
        std::string piece = s.substr(at, len);
        const size_t times = 1 + rng.Below(8);
        for (size_t k = 0; k < times && s.size() < (1u << 20); ++k) s.insert(at, piece);
        break;
      }
      case 6: {  // splice with another seed
        if (seeds.empty()) break;
        const std::string& other = seeds[rng.Below(seeds.size())];
        size_t cut = rng.Below(s.size() + 1);
        size_t from = rng.Below(other.size() + 1);
        s = s.substr(0, cut) + other.substr(from);
        break;
      }
    }
  }
  return s;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string g_name;
const std::string* g_current = nullptr;

void SaveCurrent() {
  if (!g_current) return;
  std::ofstream("fuzz-crash-" + g_name + ".bin", std::ios::binary).write(g_current->data(), static_cast<std::streamsize>(g_current->size()));
}

void OnAbort(int sig) {
  SaveCurrent();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void Run(const std::string& input) {
  g_current = &input;
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  g_current = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  g_name = fs::path(argv[0]).filename().string();
  long mutations = 200;
  std::uint64_t seed = 0x9e3779b97f4a7c15ull;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--mutations" && i + 1 < argc) {
      mutations = std::strtol(argv[++i], nullptr, 10);
    } else if (a == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10) | 1;
    } else if (fs::is_directory(a)) {
      for (const auto& e : fs::recursive_directory_iterator(a))
        if (e.is_regular_file()) files.push_back(e.path());
    } else if (fs::is_regular_file(a)) {
      files.push_back(a);
    } else {
      std::fprintf(stderr, "%s: no seed file or folder \"%s\"\n", g_name.c_str(), a.c_str());
      return 2;
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> seeds;
  for (const fs::path& f : files) seeds.push_back(Read(f));
  if (seeds.empty()) seeds.emplace_back();  // at least the empty input

  std::signal(SIGABRT, OnAbort);
  std::signal(SIGSEGV, OnAbort);
  Rng rng{seed};
  long runs = 0;
  Run(std::string());
  ++runs;
  for (const std::string& s : seeds) {
    Run(s);
    ++runs;
    for (long m = 0; m < mutations; ++m) {
      Run(Mutate(s, seeds, rng));
      ++runs;
    }
  }
  std::printf("%s: %ld inputs from %zu seeds, no faults\n", g_name.c_str(), runs, seeds.size());
  return 0;
}
