/*
 * Covers small UI helpers: key shortcuts that raise events, an activator that shows some objects
 * of a list, a rotator and a one-time tween setup. Each test builds its component in a world and
 * steps frames so that input, start-up work and rotation happen as they would in a game. Several
 * helpers rest on state shared by the whole process, namely the input state, the time scale, the
 * random seed and the bootstrap flag. Tests therefore set or restore what they depend on.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "game/ui/object_activator.h"
#include "game/ui/rotator.h"
#include "game/ui/tween_bootstrap.h"
#include "game/ui/ui_random.h"
#include "game/ui/ui_shortcuts.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

// ---------------------------------------------------------------- UIShortcuts

class ShortcutsTest : public test::WorldTest {
 protected:
  ShortcutsTest() {
    // Keys go in after the frame's input reset, as a backend would feed them.
    world->AddHook(FrameStage::Input, [this] {
      // Held keys are sent down again on every frame, while pressed ones are sent only in the
      // frame that Press runs. Repeating a key that is already down must not count as a new press.
      for (KeyCode k : held) Input::State().KeyDown(k);
      for (KeyCode k : pressed) Input::State().KeyDown(k);
    });
  }
  ~ShortcutsTest() override {
    // Both are global: a frozen clock or a key left down would carry over into the next test.
    Time::setTimeScale(1.0f);
    Input::State().ReleaseAll();
  }
  // One frame in which `keys` go down (released again afterwards).
  void Press(std::vector<KeyCode> keys) {
    // The keys only reach the input state through the hook during Step. They are released
    // afterwards so that the next call with the same key counts as a fresh press.
    pressed = std::move(keys);
    Step();
    for (KeyCode k : pressed) Input::State().KeyUp(k);
    pressed.clear();
  }
  UIShortcuts* MakeShortcuts(KeyBinding b, int* fired) {
    auto* s = Make("Shortcuts")->AddComponent<UIShortcuts>();
    // The counter's address serves as the listener's owner and is also what the callback writes
    // through, so it must outlive the shortcuts. The listener is added before the binding is moved
    // into the list.
    b.onPressed.AddListener(fired, [fired] { ++*fired; });
    s->bindings.push_back(std::move(b));
    return s;
  }

  std::vector<KeyCode> held, pressed;
};

struct ModifierCase {
  const char* name;
  bool shift, ctrl, alt;          // required
  std::vector<KeyCode> modifiers;  // held
  bool fires;
};

class ShortcutModifiers : public ShortcutsTest, public ::testing::WithParamInterface<ModifierCase> {};

// A required modifier is satisfied by either its left or its right key.
TEST_P(ShortcutModifiers, RequiredModifiersMustBeHeldAndExtraOnesDoNotBlock) {
  const ModifierCase& c = GetParam();
  int fired = 0;
  KeyBinding b;
  b.key = KeyCode::S;
  b.requireShift = c.shift;
  b.requireCtrl = c.ctrl;
  b.requireAlt = c.alt;
  MakeShortcuts(std::move(b), &fired);
  // Modifiers and S go down in one frame, so a modifier counts even when it was not held
  // beforehand.
  std::vector<KeyCode> keys = c.modifiers;
  keys.push_back(KeyCode::S);
  Press(keys);
  EXPECT_EQ(fired, c.fires ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortcutModifiers,
    ::testing::Values(ModifierCase{"plain key", false, false, false, {}, true},
                      ModifierCase{"ctrl required, ctrl and shift held", false, true, false,
                                   {KeyCode::LeftControl, KeyCode::LeftShift}, true},
                      ModifierCase{"ctrl required, right ctrl held", false, true, false, {KeyCode::RightControl}, true},
                      ModifierCase{"ctrl required, none held", false, true, false, {}, false},
                      ModifierCase{"shift required, ctrl held", true, false, false, {KeyCode::LeftControl}, false},
                      ModifierCase{"alt required, right alt held", false, false, true, {KeyCode::RightAlt}, true},
                      ModifierCase{"shift+alt required, shift only", true, false, true, {KeyCode::RightShift}, false},
                      ModifierCase{"all required, all held", true, true, true,
                                   {KeyCode::LeftShift, KeyCode::LeftControl, KeyCode::LeftAlt}, true}),
    [](const auto& info) {
      // Test names may not contain spaces or signs, so each one becomes an underscore: "shift+alt
      // required, shift only" turns into "shift_alt_required__shift_only".
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(ShortcutsTest, FiresOnTheFrameTheKeyGoesDownOnly) {
  int fired = 0;
  KeyBinding b;
  b.key = KeyCode::Escape;
  MakeShortcuts(std::move(b), &fired);
  // Uses held rather than Press, because Press would release the key between the two frames.
  held = {KeyCode::Escape};
  Step();
  Step();  // still held: no new press
  EXPECT_EQ(fired, 1);
}

TEST_F(ShortcutsTest, SeveralBindingsFireInOneFrameAndNoneKeysNever) {
  int a = 0, b = 0, none = 0;
  auto* s = Make("S")->AddComponent<UIShortcuts>();
  KeyBinding k1, k2, k3;
  k1.key = KeyCode::Space;
  k1.onPressed.AddListener(&a, [&a] { ++a; });
  // The same key as the first binding: a match does not use up the key press, so both must fire.
  k2.key = KeyCode::Space;
  k2.onPressed.AddListener(&b, [&b] { ++b; });
  k3.key = KeyCode::None;
  k3.onPressed.AddListener(&none, [&none] { ++none; });
  s->bindings = {k1, k2, k3};
  Press({KeyCode::Space});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(none, 0);
}

// One counter runs through the whole test, so an unchanged value means that the latest press was
// blocked.
TEST_F(ShortcutsTest, PauseAndControllerSettingsGateTheBindings) {
  int fired = 0;
  KeyBinding b;
  b.key = KeyCode::P;
  UIShortcuts* s = MakeShortcuts(std::move(b), &fired);

  Time::setTimeScale(0.0f);
  Press({KeyCode::P});
  EXPECT_EQ(fired, 1);  // works while paused by default
  s->workWhenPaused = false;
  Press({KeyCode::P});
  EXPECT_EQ(fired, 1);
  Time::setTimeScale(1.0f);

  // The setting alone blocks nothing; it takes effect only while a controller is connected.
  s->ignoreWhenGamepadPresent = true;
  Press({KeyCode::P});
  EXPECT_EQ(fired, 2);  // no controller connected
  Input::State().ControllerAdded(3, "Pad");
  Press({KeyCode::P});
  EXPECT_EQ(fired, 2);
  // Removed before the last check, so that the inactive object is the only thing left that can
  // block the press.
  Input::State().ControllerRemoved(3);

  s->gameObject()->SetActive(false);
  Press({KeyCode::P});
  EXPECT_EQ(fired, 2);
}

// ---------------------------------------------------------------- ObjectActivator

class ActivatorTest : public test::WorldTest {
 protected:
  ObjectActivator* MakeActivator(int objects, int numberToActivate) {
    GameObject* host = Make("Activator");
    // Inactive while the list is filled. The activator's own selection runs at Start, so callers
    // step a frame after this returns.
    host->SetActive(false);
    auto* a = host->AddComponent<ObjectActivator>();
    a->numberToActivate = numberToActivate;
    for (int i = 0; i < objects; ++i) {
      GameObject* g = Make(("O" + std::to_string(i)).c_str());
      list.push_back(g);
      a->objectList.push_back(g);
    }
    host->SetActive(true);
    return a;
  }
  // Reads every pointer in the list, so it must not be called while the list still holds a
  // destroyed object.
  int ShownCount() const {
    int n = 0;
    for (GameObject* g : list) n += g->activeSelf() ? 1 : 0;
    return n;
  }
  std::vector<GameObject*> list;
};

TEST_F(ActivatorTest, AtStartShowsTheChosenNumberOfDistinctObjects) {
  std::set<int> seen;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    // Fixed seeds make the picks repeatable, and twenty of them give each of the five objects a
    // chance to appear.
    UiRandom::Seed(seed);
    // The previous round's objects are dropped, so the count below covers only the current five.
    for (GameObject* g : list) Destroy(g);
    list.clear();
    MakeActivator(5, 2);
    Step();
    // A count of exactly two also shows that the picks differ: choosing the same object twice
    // would leave only one showing.
    ASSERT_EQ(ShownCount(), 2) << "seed " << seed;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->activeSelf()) seen.insert(static_cast<int>(i));
  }
  EXPECT_EQ(seen.size(), 5u);  // every object gets picked sometimes
}

TEST_F(ActivatorTest, AskingForMoreThanTheListShowsThemAllWithoutAWarning) {
  ObjectActivator* a = MakeActivator(3, 0);
  Step();  // Start warns about 0
  // Cleared so that the check for an empty log covers only the call below.
  log.Clear();
  a->ActivateRandomObjects(5);
  EXPECT_EQ(ShownCount(), 3);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ActivatorTest, ZeroOrNegativeOrAnEmptyListWarnsAndShowsNothing) {
  ObjectActivator* a = MakeActivator(3, 1);
  Step();
  // Start has shown one object; hiding it makes a count of 0 mean that the refused calls showed
  // nothing.
  a->DeactivateAllObjects();
  log.Clear();
  for (int count : {0, -3}) {
    a->ActivateRandomObjects(count);
    a->ActivateObjectsInOrder(count);
  }
  EXPECT_EQ(ShownCount(), 0);
  // Two counts through two methods make four warnings. The literal is split because the e that
  // follows is a hex digit and would be read as part of the escape.
  EXPECT_EQ(log.Count("Liste bo\xEF\xBF\xBD veya ge\xEF\xBF\xBD" "ersiz say\xEF\xBF\xBD!"), 4);
  ASSERT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);

  a->objectList.clear();
  // The count is valid here, so the fifth warning comes from the empty list alone.
  a->ActivateRandomObjects(2);
  EXPECT_EQ(log.Lines().size(), 5u);
}

TEST_F(ActivatorTest, InOrderShowsTheLeadingObjects) {
  ObjectActivator* a = MakeActivator(4, 1);
  Step();
  // Start has already shown one object at random, which could otherwise be one of the two expected
  // to stay hidden.
  a->DeactivateAllObjects();
  a->ActivateObjectsInOrder(2);
  EXPECT_TRUE(list[0]->activeSelf());
  EXPECT_TRUE(list[1]->activeSelf());
  EXPECT_FALSE(list[2]->activeSelf());
  EXPECT_FALSE(list[3]->activeSelf());
}

TEST_F(ActivatorTest, DestroyedEntriesAreSkipped) {
  ObjectActivator* a = MakeActivator(3, 1);
  Step();
  Destroy(list[1]);
  // The object is removed during this frame, so the calls below meet an entry whose object is
  // gone.
  Step();
  a->DeactivateAllObjects();
  a->ActivateObjectsInOrder(3);
  a->ActivateRandomObjects(3);
  // Only the two survivors are read, as the middle pointer no longer refers to a live object.
  EXPECT_TRUE(list[0]->activeSelf());
  EXPECT_TRUE(list[2]->activeSelf());
}

// ---------------------------------------------------------------- Rotator

struct RotatorCase {
  // The f flags turn forward and the r flags turn in reverse, each about the axis in its name.
  bool fx, fy, fz, rx, ry, rz;
  Vec3 expectedEuler;  // after 0.5 s at 90 degrees per second
};

class RotatorTest : public test::WorldTest, public ::testing::WithParamInterface<RotatorCase> {};

TEST_P(RotatorTest, TurnsAboutTheChosenOwnAxes) {
  const RotatorCase& c = GetParam();
  GameObject* g = Make("Spinner");
  auto* r = g->AddComponent<Rotator>();
  r->speed = 90.0f;
  r->ForwardX = c.fx;
  r->ForwardY = c.fy;
  r->ForwardZ = c.fz;
  r->ReverseX = c.rx;
  r->ReverseY = c.ry;
  r->ReverseZ = c.rz;
  // 50 frames of 0.01 s at 90 degrees per second make 45 degrees.
  Step(50, 0.01f);
  const Quat expected = Quat::Euler(c.expectedEuler);
  const Quat got = g->transform()->localRotation();
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared; 1 means that both rotations are equal.
  const float dot = std::fabs(expected.x * got.x + expected.y * got.y + expected.z * got.z + expected.w * got.w);
  EXPECT_NEAR(dot, 1.0f, 1e-4f);
}

// In the third case forward and reverse on the same axis cancel out, and in the last no axis is
// chosen, so neither turns.
INSTANTIATE_TEST_SUITE_P(Axes, RotatorTest,
                         ::testing::Values(RotatorCase{false, true, false, false, false, false, {0, 45, 0}},
                                           RotatorCase{false, false, false, false, false, true, {0, 0, -45}},
                                           RotatorCase{true, false, false, true, false, false, {0, 0, 0}},
                                           RotatorCase{false, false, false, false, false, false, {0, 0, 0}}));

// Has its own suite name and its own World, since a plain TEST cannot join a suite that uses a
// fixture class.
TEST(RotatorOwnSpace, TurnsAboutItsOwnAxisNotTheWorlds) {
  World world;
  world.CreateScene("T");
  GameObject* g = world.CreateGameObject("R");
  g->transform()->set_localEulerAngles({0, 0, 90});  // own X now points along world Y
  auto* r = g->AddComponent<Rotator>();
  r->speed = 90.0f;
  r->ForwardX = true;
  for (int i = 0; i < 100; ++i) world.RunFrame(0.01f);
  // One second of turning adds 90 degrees about X. Multiplying it on the right applies it in the
  // object's own frame; a turn about world X would have the two factors the other way round.
  const Quat expected = Quat::Euler(0, 0, 90) * Quat::Euler(90, 0, 0);
  const Quat got = g->transform()->localRotation();
  EXPECT_NEAR(std::fabs(expected.x * got.x + expected.y * got.y + expected.z * got.z + expected.w * got.w), 1.0f, 1e-4f);
}

// ---------------------------------------------------------------- TweenBootstrap

using TweenBootstrapTest = test::WorldTest;

TEST_F(TweenBootstrapTest, RunsOncePerProcessAndLaterCopiesRemoveThemselves) {
  // The flag is static and may have been set earlier in the process, in which case the first
  // component would act as a later copy.
  TweenBootstrap::initialized = false;
  GameObject* first = Make("Tweens");
  first->AddComponent<TweenBootstrap>();
  EXPECT_TRUE(TweenBootstrap::initialized);
  // The object is moved to the persistent scene as soon as the component is added, without a frame
  // being stepped.
  EXPECT_EQ(first->scene(), world->PersistentScene());
  EXPECT_EQ(Tweens::Settings().tweenCapacity, 4096);
  EXPECT_EQ(Tweens::Settings().sequenceCapacity, 512);
  EXPECT_TRUE(Tweens::Settings().safeMode);
  EXPECT_FALSE(Tweens::Settings().recycleTweens);
  EXPECT_EQ(Tweens::Settings().logBehaviour, TweenLog::ErrorsOnly);

  // Held through a Ref, which tests false once the object is gone; a raw pointer could not show
  // that.
  Ref<GameObject> second(Make("Tweens2"));
  second->AddComponent<TweenBootstrap>();
  // The copy's removal takes effect during this frame, while the first object must still be found
  // by name.
  Step();
  EXPECT_FALSE(second);
  EXPECT_NE(world->FindByName("Tweens"), nullptr);
}

}  // namespace
}  // namespace hw
