// Pictures of the menu drawn off-screen: the title view, a level panel, the shop,
// the player selector and the settings, on a 1280x720 screen and two phones held
// upright (720x1280, 390x844), in English and Arabic. The views are reached with
// the keyboard, which works the same at every screen size. The files stay in the
// build folder for people to look at. Each picture is drawn by the game in a
// process of its own, as `--screenshot` runs are.
//
// Loose checks on the pictures: every view differs from the title; Arabic differs
// from English and its panels are the mirror image of the English ones (closer to
// the English picture flipped than to the English picture itself); upright, the
// panels fill the screen's height rather than a band across its middle.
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
    {"settings", "Down Down Down Down Return"},
};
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

// Mean absolute difference of two pictures of the same size, 0..1 (b flipped
// left to right when `flipB`).
double Difference(const Image& a, const Image& b, bool flipB = false) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < a.height; y += 4)
    for (int x = 0; x < a.width; x += 4) {
      Color p = a.GetPixel(x, y), q = b.GetPixel(flipB ? b.width - 1 - x : x, y);
      sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
      ++n;
    }
  return n ? sum / (3.0 * n) : 0;
}

// The share of the picture's height from the first to the last row that shows
// anything besides the panel's dark cover.
double HeightInUse(const Image& img) {
  int first = -1, last = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; x += 2) {
      Color c = img.GetPixel(x, y);
      if (std::fabs(c.r - 0.02f) + std::fabs(c.g - 0.04f) + std::fabs(c.b - 0.1f) > 0.15f) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  return img.height && first >= 0 ? static_cast<double>(last - first + 1) / img.height : 0;
}

struct Size {
  int w, h;
};

class MenuScreenshots : public ::testing::TestWithParam<Size> {};

TEST_P(MenuScreenshots, EveryViewInEnglishAndArabic) {
  const Size s = GetParam();
  const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
  fs::path root = fs::path(HW_TEST_BINARY_DIR) / "menu_screenshots";
  fs::create_directories(root);
  std::map<std::string, Image> shots;
  for (const char* lang : kLanguages)
    for (const View& v : kViews) {
      std::string name = std::string(v.name) + "_" + size + "_" + lang;
      SCOPED_TRACE(name);
      fs::path dir = root / ("run_" + name);
      fs::remove_all(dir);
      fs::create_directories(dir);
      std::ofstream(dir / "language") << lang << "\n";
      std::ofstream(dir / "input.txt") << Script(v.keys);
      fs::path shot = root / (name + ".png");
      fs::remove(shot);
      // (Under the sanitizers the game inherits the GL driver's leak suppressions from the test.)
      // A balance and some progress, so prices, the next level and a bar are seen.
      std::string cmd =
          "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy"
          " '" HW_TEST_BINARY_DIR "/app/hoopwing'" +
          std::string(" --content '" HW_TEST_CONTENT_DIR "'") + " --prefs '" + (dir / "prefs.db").string() +
          "' --pref Coin=120 --pref LevelProgress_0=100 --pref LevelProgress_1=60" + " --input '" +
          (dir / "input.txt").string() + "' --screenshot '" + shot.string() + "' --size " + size + " --frames 30 > '" +
          (dir / "log.txt").string() + "' 2>&1";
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
  auto shot = [&](const char* view, const char* lang) -> const Image& {
    return shots.at(std::string(view) + "_" + size + "_" + lang);
  };
  for (const char* lang : kLanguages)
    for (const char* v : {"levels", "shop", "selector", "settings"})
      EXPECT_GT(Difference(shot("title", lang), shot(v, lang)), 0.04) << v << " " << lang;
  EXPECT_GT(Difference(shot("levels", "en"), shot("levels", "ar")), 0.002);
  // Arabic mirrors the layouts (the panels have a plain cover, so only the layout differs
  // besides the words).
  for (const char* v : {"levels", "shop", "settings"})
    EXPECT_LT(Difference(shot(v, "en"), shot(v, "ar"), true), 0.8 * Difference(shot(v, "en"), shot(v, "ar")))
        << v << ": the Arabic picture is not the English one mirrored";
  // Upright, a panel uses most of the screen's height.
  if (s.h > s.w)
    for (const char* lang : kLanguages)
      for (const char* v : {"levels", "shop", "settings", "selector"})
        EXPECT_GT(HeightInUse(shot(v, lang)), 0.7) << v << " " << lang;
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuScreenshots, ::testing::Values(Size{1280, 720}, Size{720, 1280}, Size{390, 844}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
}  // namespace hw::test
