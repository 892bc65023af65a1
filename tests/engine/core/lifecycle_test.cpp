/*
 * Pins down when the world calls a component's lifecycle methods, and in what order. Recorder and
 * its subclasses append "id.Method" to one global list; a test sets up objects, usually empties
 * the list, runs frames of a chosen length and compares what was added. Frame lengths matter,
 * because a fixed step needs 20 ms of accumulated game time. The last two tests build a World of
 * their own and look at frame stages and at the lifecycle state instead of the list.
 */
#include <string>
#include <vector>

#include "tests/support/world_fixture.h"

namespace hw {
namespace {

// Shared by every Recorder in the process, so calls from different objects keep their true order
// relative to each other.
std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  std::string id = "r";
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(id + ".Update"); }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// The id is set in the constructor because Awake runs inside AddComponent, too early for a caller
// to change it.
class LateRecorder : public Recorder {
 public:
  LateRecorder() { id = "late"; }
};

// Creates a second object from inside Update.
class Spawner : public Component {
 public:
  bool spawned = false;
  void Update() override {
    if (spawned) return;
    spawned = true;
    World::Get().CreateGameObject("late")->AddComponent<LateRecorder>();
  }
};

class IdleOnly : public Component {};

class LifecycleTest : public test::WorldTest {
 protected:
  // The list outlives a test, so each one starts by emptying it.
  LifecycleTest() { g_calls.clear(); }
};

TEST_F(LifecycleTest, OrderWithinFramesAndFixedStepAtTwentyMilliseconds) {
  auto* r = Make("a")->AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  g_calls.clear();
  Step(1, 0.02f);  // exactly one fixed step
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  g_calls.clear();
  // The 10 ms stay in the accumulator, below the 20 ms a fixed step takes. Start is missing as
  // well, since it ran in the frame before.
  Step(1, 0.01f);  // not enough for a fixed step
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Update", "r.LateUpdate"}));
  (void)r;
}

TEST_F(LifecycleTest, NoFixedStepAtTimeScaleZeroButUpdatesRun) {
  Make("a")->AddComponent<Recorder>();
  Time::setTimeScale(0.0f);
  g_calls.clear();
  Step(10, 0.05f);
  for (auto& c : g_calls) EXPECT_NE(c, "r.FixedUpdate");
  // Update keeps its one call per frame at time scale zero; only game time and the fixed steps
  // stand still. Ten frames of 0.05 s still add 0.5 s of unscaled time.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 10);
  EXPECT_FLOAT_EQ(Time::time(), 0.0f);
  EXPECT_NEAR(Time::unscaledTime(), 0.5f, 1e-5);
}

TEST_F(LifecycleTest, TheWorldTimeFactorScalesGameTimeWithoutTouchingTheTimeScale) {
  Make("a")->AddComponent<Recorder>();
  Time::setWorldTimeFactor(0.5f);
  g_calls.clear();
  Step(10, 0.04f);  // 0.4 s real, 0.2 s of game time: ten fixed steps
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_NEAR(Time::time(), 0.2f, 1e-5);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.FixedUpdate"), 10);
  // The run's freeze switch still freezes, whatever the factor.
  Time::setTimeScale(0.0f);
  Step(5, 0.04f);
  EXPECT_NEAR(Time::time(), 0.2f, 1e-5);
  // A negative factor is clamped to zero, so game time cannot run backwards.
  Time::setWorldTimeFactor(-3.0f);
  EXPECT_EQ(Time::worldTimeFactor(), 0.0f);
}

TEST_F(LifecycleTest, AHoldStopsGameTimeForItsRealSecondsThenGivesBackTheRest) {
  Make("a")->AddComponent<Recorder>();
  // The hold counts real seconds and leaves the time scale alone, so whoever reads or sets the
  // scale meanwhile is not disturbed.
  Time::HoldWorldTime(0.06f);
  Time::HoldWorldTime(0.02f);  // a shorter hold does not cut the running one
  g_calls.clear();
  Step(3, 1.0f / 60.0f);  // 50 ms: all of it held
  EXPECT_FLOAT_EQ(Time::time(), 0.0f);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.FixedUpdate"), 0);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 3);
  EXPECT_TRUE(Time::worldTimeHeld());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);  // never written
  Step(1, 1.0f / 60.0f);                     // the hold ends 10 ms into this frame
  EXPECT_FALSE(Time::worldTimeHeld());
  // Three frames used up 50 of the 60 ms. The fourth lasts 16.7 ms, gives 10 ms to the hold and
  // passes the remaining 6.7 ms on as game time.
  EXPECT_NEAR(Time::time(), 1.0f / 60.0f - 0.01f, 1e-5);
  Step(1, 1.0f / 60.0f);
  EXPECT_NEAR(Time::time(), 2.0f / 60.0f - 0.01f, 1e-5);
  EXPECT_NEAR(Time::unscaledTime(), 5.0f / 60.0f, 1e-5);
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrameBeforeItsUpdate) {
  Make("s")->AddComponent<Spawner>();
  Step(1, 0.01f);
  // Awake/OnEnable ran at creation, but neither Start nor Update in the same frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  g_calls.clear();
  // The two frames add up to 15 ms, short of a fixed step, so no FixedUpdate appears in the
  // expected list.
  Step(1, 0.005f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
  GameObject* g = Make("a");
  // The object must be inactive before the component is added, or Awake would run at once.
  g->SetActive(false);
  g->AddComponent<Recorder>();
  Step();
  EXPECT_TRUE(g_calls.empty());
  g->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  g_calls.clear();
  g->SetActive(false);
  g->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));  // Awake only once
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndDisabledComponentsGetNoUpdate) {
  GameObject* p = Make("p");
  GameObject* c = Make("c", p->transform());
  auto* r = c->AddComponent<Recorder>();
  Step();
  g_calls.clear();
  p->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
  Step();
  // Still only the OnDisable from above: the frame added nothing.
  EXPECT_EQ(g_calls.size(), 1u);
  p->SetActive(true);
  // Activating the parent enables the component again and this line disables it, so the list is
  // cleared afterwards to leave just the frame's own calls.
  r->set_enabled(false);
  g_calls.clear();
  Step();
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndTakesChildren) {
  GameObject* p = Make("p");
  p->AddComponent<Recorder>()->id = "p";
  GameObject* c = Make("c", p->transform());
  c->AddComponent<Recorder>()->id = "c";
  Ref<GameObject> hp(p), hc(c);
  Step();
  g_calls.clear();
  // The component's calls wait for the end of the frame too: nothing is recorded until Step runs.
  // The parent then finishes both of its calls before the child gets its first.
  Destroy(p);
  EXPECT_TRUE(hp);  // still there until the frame ends
  Step(1, 0.01f);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  // The destroyed objects got no further per-frame calls once destroyed.
  std::vector<std::string> expected = {"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"};
  EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
  GameObject* g = Make("a");
  Ref<GameObject> h(g);
  Destroy(g, 0.5f);
  Step(20, 0.02f);  // 0.4 s
  EXPECT_TRUE(h);
  // 26 frames of 0.02 s make 0.52 s, just past the 0.5 s delay.
  Step(6, 0.02f);
  EXPECT_FALSE(h);
}

// Destroys its object while AddComponent is still running, the way a duplicate of a single object
// would remove itself.
class SelfDestroyingSingle : public Component {
 public:
  static inline int starts = 0;
  void Awake() override { Destroy(gameObject()); }
  void Start() override { ++starts; }
};

TEST_F(LifecycleTest, ComponentDestroyingItsObjectInAwakeGetsNoStart) {
  SelfDestroyingSingle::starts = 0;
  Make("dup")->AddComponent<SelfDestroyingSingle>();
  Step(3);
  EXPECT_EQ(SelfDestroyingSingle::starts, 0);
}

class XRecorder : public Recorder {
 public:
  XRecorder() { id = "x"; }
};

// Puts pressure on the world's lists: each Update adds 51 objects with components and destroys one
// of them, so the lists grow during the very walk that called it.
class Adder : public Component {
 public:
  int updates = 0;
  void Update() override {
    ++updates;
    // Adds and destroys components while the world walks its lists.
    GameObject* g = World::Get().CreateGameObject("x");
    g->AddComponent<XRecorder>();
    Destroy(g);
    for (int i = 0; i < 50; ++i) World::Get().CreateGameObject("filler")->AddComponent<IdleOnly>();
  }
};

TEST_F(LifecycleTest, SafeIterationWhileComponentsComeAndGo) {
  auto* a = Make("a")->AddComponent<Adder>();
  Step(20);
  EXPECT_EQ(a->updates, 20);
  // Every "x" was destroyed before it could start.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "x.Start"), 0);
  // One "x" per frame over 20 frames. Each was awake already, so each is owed its OnDestroy even
  // though it never started.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "x.OnDestroy"), 20);
}

TEST_F(LifecycleTest, FindByTypeTagAndInactive) {
  GameObject* a = Make("a");
  a->set_tag("Player");
  a->AddComponent<IdleOnly>();
  GameObject* b = Make("b");
  b->AddComponent<Recorder>();
  b->SetActive(false);
  // Searches skip inactive objects unless asked to include them. FindByPath below is the exception
  // and does find "b".
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
  EXPECT_EQ(world->FindWithTag("Player"), a);
  EXPECT_EQ(world->FindByName("b"), nullptr);  // inactive
  EXPECT_EQ(world->FindByPath("b"), b);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneUnload) {
  GameObject* keep = Make("keep");
  GameObject* lose = Make("lose");
  DontDestroyOnLoad(keep);
  Ref<GameObject> hk(keep), hl(lose);
  world->UnloadSceneNow(scene);
  EXPECT_TRUE(hk);
  EXPECT_FALSE(hl);
  // The kept object is moved to the persistent scene, which is why unloading its old scene does
  // not take it along.
  EXPECT_EQ(keep->scene(), world->PersistentScene());
}

TEST_F(LifecycleTest, ObjectIdsAreUniqueAndNonZero) {
  std::set<int> ids;
  for (int i = 0; i < 100; ++i) {
    GameObject* g = Make("g");
    EXPECT_NE(g->GetInstanceID(), 0);
    EXPECT_TRUE(ids.insert(g->GetInstanceID()).second);
    // Destroying each object before the next is made lets storage be reused, and the ids must
    // differ even then.
    Destroy(g);
    Step();
  }
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

TEST(FrameStages, RunInTheDeclaredOrderWhicheverHookedInFirst) {
  World world;
  world.CreateScene("Stages");
  std::string seen;
  const std::pair<FrameStage, char> stages[] = {{FrameStage::SceneLoad, 'L'}, {FrameStage::Audio, 'A'},
                                                {FrameStage::RenderUi, 'U'}, {FrameStage::Render, 'R'},
                                                {FrameStage::Tweens, 'T'}, {FrameStage::Input, 'I'}};
  // The init-capture copies the letter. A reference to the loop variable would dangle by the time
  // the frame runs the hooks.
  for (auto [stage, mark] : stages) world.AddHook(stage, [&seen, mark = mark] { seen += mark; });
  world.RunFrame(1.0f / 60.0f);
  // Input, tweens, render, UI, audio, scene load: the order of the stages, not the order of the
  // hooks above.
  EXPECT_EQ(seen, "ITRUAL");
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

class Plain : public Component {
 public:
  void Update() override {}
};

// Walks one component through its states. Enabled means Start is still owed and Running means it
// has run, so re-enabling leads back to Running and not to Enabled.
TEST(LifecycleState, FollowsTheDocumentedTransitions) {
  World world;
  world.CreateScene("States");
  GameObject* g = world.CreateGameObject("G");
  g->SetActive(false);
  Plain* c = g->AddComponent<Plain>();
  EXPECT_EQ(c->lifecycle(), Lifecycle::Created);  // inactive: not awake yet
  g->SetActive(true);
  EXPECT_EQ(c->lifecycle(), Lifecycle::Enabled);  // Awake and OnEnable ran, Start pending
  c->set_enabled(false);
  EXPECT_EQ(c->lifecycle(), Lifecycle::Awake);  // still waiting for Start
  world.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(c->lifecycle(), Lifecycle::Awake);  // no Start while disabled
  c->set_enabled(true);
  world.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(c->lifecycle(), Lifecycle::Running);
  g->SetActive(false);
  EXPECT_EQ(c->lifecycle(), Lifecycle::Disabled);
  g->SetActive(true);
  EXPECT_EQ(c->lifecycle(), Lifecycle::Running);
  world.Destroy(g);
  EXPECT_EQ(c->lifecycle(), Lifecycle::Running);  // removal happens at the end of the frame
  EXPECT_TRUE(c->IsDestroyRequested());
  // A handle taken after the destroy request is still good, and empties only when the frame ends.
  Ref<Plain> ref(c);
  world.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace hw
