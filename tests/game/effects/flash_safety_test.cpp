// Flashing content stays under three flashes a second: every flash effect, hue
// cycle and palette in the checked-in scenes and templates is read from the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace hw::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

float FieldOr(const Json& comp, const char* field, float fallback) {
  if (comp.contains("fields") && comp["fields"].contains(field)) return comp["fields"][field].get<float>();
  return fallback;
}

// Calls fn(file, component) for every component of the named type in the content.
void EachComponent(const char* type, const std::function<void(const std::string&, const Json&)>& fn) {
  for (const char* dir : {"scenes", "templates"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(HW_TEST_CONTENT_DIR) / dir)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      Json doc = Json::parse(in, nullptr, false);
      if (doc.is_discarded()) continue;  // the scene loader's own tests cover broken files
      std::function<void(const Json&)> walk = [&](const Json& j) {
        if (j.is_object()) {
          if (j.contains("type") && j["type"] == type) fn(entry.path().filename().string(), j);
          for (auto& [k, v] : j.items()) walk(v);
        } else if (j.is_array()) {
          for (auto& v : j) walk(v);
        }
      };
      walk(doc);
    }
  }
}

TEST(FlashSafety, EmissionFlashesBlinkAtMostThreeTimesASecond) {
  int seen = 0;
  EachComponent("FlashEffect", [&](const std::string& file, const Json& c) {
    ++seen;
    float period = FieldOr(c, "flashDuration", 0.2f) + FieldOr(c, "flashInterval", 0.5f);
    EXPECT_GE(period, 1.0f / 3.0f) << file;
  });
  EXPECT_GT(seen, 0);
}

TEST(FlashSafety, HueCyclesAndPalettesAreSlow) {
  int seen = 0;
  EachComponent("RgbColors", [&](const std::string& file, const Json& c) {
    ++seen;
    // The component's own default (100 cycles a second) is a strobe: scenes must set it.
    EXPECT_LE(FieldOr(c, "colorChangeSpeed", 100.0f), 1.0f) << file;
  });
  EachComponent("RotateRainbow", [&](const std::string& file, const Json& c) {
    ++seen;
    EXPECT_LE(FieldOr(c, "hueCycleSpeed", 0.2f), 1.0f) << file;
    EXPECT_LE(FieldOr(c, "paletteCycleSpeed", 1.0f), 3.0f) << file;
    EXPECT_LE(FieldOr(c, "fixedPaletteCycleSpeed", 1.0f), 3.0f) << file;
  });
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace hw::test
