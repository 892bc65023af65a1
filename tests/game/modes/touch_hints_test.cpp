// The shipped level and endless scenes on a touch screen: the touch start hint
// and no "P: PAUSE" from the first frame, before any touch; the key hints on a
// device without one. (A binary of its own: it loads the shipped level templates,
// which the engine keeps by name for the process, and other mode tests swap in
// their own under the same names.)
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "tests/support/headless_game.h"

namespace hw::test {
namespace {

class ShippedHints : public HeadlessGameTest {
 protected:
  ShippedHints() : HeadlessGameTest("touch_hints") {}
};

TEST_F(ShippedHints, ATouchDeviceGetsTheTouchStartHintAndNoPauseKeyHint) {
  const std::string pauseHint = "Canvas/HUD/PauseKeyHint/Transform.activeSelf";
  const std::string touchHint = "Canvas/HUD/StartHint/Touch/Transform.activeSelf";
  for (const char* scene : {"_Level_1-10", "Endless"}) {
    for (bool touch : {false, true}) {
      OverrideDevice(DeviceReport{touch, {}});
      Input::State().ResetLastDevice();  // no earlier press speaks for the device
      app::Options o = HeadlessOptions(scene, "", 5);
      o.watches = {pauseHint, touchHint};
      nlohmann::json last;
      const int code = RunAndRead(o, [&](const nlohmann::json& j) { last = j["watch"]; }, [](const nlohmann::json&) {});
      OverrideDevice(std::nullopt);
      ASSERT_EQ(code, 0) << scene;
      EXPECT_EQ(last[pauseHint], !touch) << scene << " touch " << touch;
      EXPECT_EQ(last[touchHint], touch) << scene << " touch " << touch;
    }
  }
}

}  // namespace
}  // namespace hw::test
