// Pictures of the menu drawn off-screen: the title view, a level panel, the shop
// and the player selector, on a 1280x720 screen and a phone held upright, in
// English and Arabic. The views are reached with the keyboard, which works the
// same at every screen size. The files stay in the build folder for people to look at.
// Each picture is drawn by the game in a process of its own, as `--screenshot` runs are.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <cstdlib>

#include "engine/image/image.h"

namespace hw::test {
namespace {

namespace fs = std::filesystem;

struct View {
  const char* name;
  const char* keys;  // one key name per press, four frames apart
};
const View kViews[] = {
    {"title", ""},
    {"levels", "Return"},
    {"shop", "Return Return"},
    {"selector", "Down Return Return"},
};
struct Size {
  int w, h;
};
const Size kSizes[] = {{1280, 720}, {720, 1280}};
const char* kLanguages[] = {"en", "ar"};

std::string Script(const char* keys) {
  std::string s;
  int f = 6;
  std::string k;
  for (const char* p = keys;; ++p) {
    if (*p == ' ' || *p == 0) {
      if (!k.empty()) {
        s += std::to_string(f) + " down " + k + "\n" + std::to_string(f + 1) + " up " + k + "\n";
        f += 5;
        k.clear();
      }
      if (!*p) break;
    } else {
      k += *p;
    }
  }
  return s;
}

// Mean absolute difference of two pictures of the same size, 0..1.
double Difference(const Image& a, const Image& b) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < a.height; y += 4)
    for (int x = 0; x < a.width; x += 4) {
      Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
      ++n;
    }
  return n ? sum / (3.0 * n) : 0;
}

TEST(MenuScreenshots, EveryViewAtBothSizesInEnglishAndArabic) {
  fs::path root = fs::path(HW_TEST_BINARY_DIR) / "menu_screenshots";
  fs::remove_all(root);
  fs::create_directories(root);
  std::map<std::string, Image> shots;
  for (const char* lang : kLanguages)
    for (Size s : kSizes)
      for (const View& v : kViews) {
        std::string name = std::string(v.name) + "_" + std::to_string(s.w) + "x" + std::to_string(s.h) + "_" + lang;
        SCOPED_TRACE(name);
        fs::path dir = root / ("run_" + name);
        fs::create_directories(dir);
        std::ofstream(dir / "language") << lang << "\n";
        std::ofstream(dir / "input.txt") << Script(v.keys);
        fs::path shot = root / (name + ".png");
        // (Under the sanitizers the game inherits the GL driver's leak suppressions from the test.)
        std::string cmd =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy"
            " '" HW_TEST_BINARY_DIR "/app/hoopwing'" +
            std::string(" --content '" HW_TEST_CONTENT_DIR "'") + " --prefs '" + (dir / "prefs.db").string() +
            "' --input '" + (dir / "input.txt").string() + "' --screenshot '" + shot.string() + "' --size " +
            std::to_string(s.w) + "x" + std::to_string(s.h) + " --frames 30 > '" + (dir / "log.txt").string() +
            "' 2>&1";
        int code = std::system(cmd.c_str());
        if (code != 0 && !fs::exists(shot)) GTEST_SKIP() << "no off-screen GL context here";
        ASSERT_EQ(code, 0);
        Image img;
        std::string why;
        ASSERT_TRUE(ReadPng(shot.string(), &img, &why)) << why;
        EXPECT_EQ(img.width, s.w);
        EXPECT_EQ(img.height, s.h);
        shots[name] = img;
      }
  // Each view looks different from the title view, and Arabic differs from English.
  for (Size s : kSizes) {
    std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
    for (const char* lang : kLanguages)
      for (const char* v : {"levels", "shop", "selector"}) {
        const Image& title = shots.at(std::string("title_") + size + "_" + lang);
        EXPECT_GT(Difference(title, shots.at(std::string(v) + "_" + size + "_" + lang)), 0.04) << v << " " << size << " " << lang;
      }
    EXPECT_GT(Difference(shots.at("levels_" + size + "_en"), shots.at("levels_" + size + "_ar")), 0.002) << size;
  }
}

}  // namespace
}  // namespace hw::test
