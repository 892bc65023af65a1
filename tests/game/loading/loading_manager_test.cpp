/*
 * Runs the loading overlay through real scene switches and checks the active scene, the overlay's
 * visible state and the exact log lines after chosen numbers of frames. The fixture writes small
 * scene files and opens A; a test then builds an overlay under a canvas, asks it to show, hide or
 * load, and steps the world to let its routine and fades advance. Requests take effect partly at
 * once and partly over later frames, so the frame counts between checks are part of what is
 * tested. The time scale is shared by the whole process and is put back to 1 after each test.
 */
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/l10n/localization.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/core/word_ids.h"
#include "game/loading/loading_manager.h"
#include "game/ui/ui_random.h"
#include "tests/support/temp_content.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

constexpr float kDt = 0.25f;  // exact in binary, so elapsed time sums without rounding

class LoadingManagerTest : public test::WorldTest {
 protected:
  LoadingManagerTest() {
    Time::setTimeScale(1.0f);
    l10n::Localization::Global().SetIdentifierNames(WordIDNames());
    content.Write("scenes/build.json", R"({"scenes":["A","B","C","Broken"]})");
    content.Write("scenes/A.json", R"({"objects":[{"name":"InA"}]})");
    content.Write("scenes/B.json", R"({"objects":[{"name":"InB"}]})");
    content.Write("scenes/C.json", R"({"objects":[{"name":"InC"}]})");
    // Broken is in the build list and is valid JSON, but it names a component type that does not
    // exist. Its load therefore starts and then fails, unlike that of a scene missing from the
    // list, which never starts.
    content.Write("scenes/Broken.json", R"({"objects":[{"name":"X","components":[{"type":"NoSuchType"}]}]})");
    EXPECT_TRUE(SceneManager::LoadBuildList());
    // The base fixture's own scene goes first, so that A is the scene the overlay has to replace.
    world->UnloadSceneNow(scene);
    EXPECT_TRUE(SceneManager::LoadSceneNow("A"));
  }
  ~LoadingManagerTest() override { Time::setTimeScale(1.0f); }

  // Plain pointers to objects the world owns; group and root stay null when MakeOverlay is told to
  // leave them out.
  struct Overlay {
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    LoadingManager* manager = nullptr;
    CanvasGroup* group = nullptr;
    Text* hint = nullptr;
    GameObject* root = nullptr;
  };

  // A canvas with the overlay panel under it; the panel's fields are set before it wakes.
  Overlay MakeOverlay(bool withGroup = true, bool withRoot = false) {
    Overlay o;
    o.canvasObject = Make("LoadingCanvas");
    o.canvas = o.canvasObject->AddComponent<Canvas>();
    // Set to a mode other than the one the manager wants, so that the switch to ScreenSpaceOverlay
    // on waking can be seen.
    o.canvas->renderMode = RenderMode::ScreenSpaceCamera;
    GameObject* panel = Make("Panel", o.canvasObject->transform());
    // While the panel is inactive, adding the manager does not wake it. On an active panel it
    // would wake with null references and report overlayCanvasGroup=False.
    panel->SetActive(false);
    GameObject* hintObject = Make("Hint", panel->transform());
    o.hint = hintObject->AddComponent<Text>();
    if (withRoot) {
      o.root = Make("Root", panel->transform());
    }
    if (withGroup) o.group = panel->AddComponent<CanvasGroup>();
    o.manager = panel->AddComponent<LoadingManager>();
    o.manager->overlayCanvasGroup = o.group;
    o.manager->overlayRoot = o.root;
    o.manager->hintText = o.hint;
    panel->SetActive(true);
    return o;
  }

  std::string Active() const {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->name() : "";
  }

  test::TempContent content;
};

TEST_F(LoadingManagerTest, WakesAsTheOverlayAboveEverythingAndSurvivesSceneLoads) {
  Overlay o = MakeOverlay();
  EXPECT_EQ(LoadingManager::Instance(), o.manager);
  EXPECT_TRUE(log.Contains("[LoadingManager] Awake - Instance set. overlayCanvasGroup=True, overlayRoot=False"));
  EXPECT_TRUE(log.Contains("[LoadingManager] Canvas set to ScreenSpaceOverlay, sortingOrder=5000"));
  EXPECT_TRUE(log.Contains("[LoadingManager] Initialized CanvasGroup (alpha=0)"));
  EXPECT_EQ(o.canvas->renderMode, RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(o.canvas->sortingOrder, 5000);
  EXPECT_FLOAT_EQ(o.group->alpha, 0.0f);
  EXPECT_FALSE(o.group->interactable);
  EXPECT_FALSE(o.group->blocksRaycasts);
  // The whole canvas moved to the persistent scene, not just the panel.
  EXPECT_EQ(o.canvasObject->scene(), world->PersistentScene());

  // The handle turns false if the manager is destroyed, where a raw pointer would dangle. Loading
  // B replaces A, so only an overlay moved out of A survives.
  Ref<LoadingManager> keep(o.manager);
  ASSERT_TRUE(SceneManager::LoadScene("B"));
  Step();
  EXPECT_EQ(Active(), "B");
  EXPECT_TRUE(keep);
}

TEST_F(LoadingManagerTest, WithoutAGroupTheRootObjectIsSwitched) {
  Overlay o = MakeOverlay(/*withGroup=*/false, /*withRoot=*/true);
  EXPECT_TRUE(log.Contains("[LoadingManager] Awake - Instance set. overlayCanvasGroup=False, overlayRoot=True"));
  EXPECT_TRUE(log.Contains("[LoadingManager] Disabled overlayRoot at startup"));
  EXPECT_FALSE(o.root->activeSelf());
  // Without a group there is nothing to fade: the root is switched within the call, so no frame is
  // stepped before the checks.
  o.manager->ShowLoading(4.0f);
  EXPECT_TRUE(o.root->activeSelf());
  EXPECT_TRUE(log.Contains("[LoadingManager] Overlay via GameObject.SetActive(true)"));
  o.manager->HideLoading();
  EXPECT_FALSE(o.root->activeSelf());
  EXPECT_TRUE(log.Contains("[LoadingManager] Overlay via GameObject.SetActive(false)"));
}

TEST_F(LoadingManagerTest, ASecondOverlayRemovesItsWholeCanvas) {
  Overlay first = MakeOverlay();
  log.Clear();
  Overlay second = MakeOverlay();
  // The second canvas is destroyed by the end of the step, so it is watched through a handle taken
  // beforehand.
  Ref<GameObject> secondCanvas(second.canvasObject);
  Step();
  EXPECT_FALSE(secondCanvas);
  EXPECT_EQ(LoadingManager::Instance(), first.manager);
  EXPECT_FALSE(log.ContainsSubstring("Awake - Instance set"));
}

// The switch waits for the minimum of real time, also while the game is frozen.
class MinimumTimeTest : public LoadingManagerTest, public ::testing::WithParamInterface<float> {};

TEST_P(MinimumTimeTest, SwitchesAtTheFirstFrameWithTheMinimumPassed) {
  Overlay o = MakeOverlay();
  Time::setTimeScale(GetParam());
  // This frame gives the request frame its length of 0.25 s, which the manager counts towards the
  // minimum.
  Step(1, kDt);
  log.Clear();
  o.manager->LoadSceneWithMinTime("B", 4.0f);
  EXPECT_TRUE(log.Contains("[LoadingManager] LoadSceneRoutine start. scene=B, min=4"));
  EXPECT_TRUE(log.Contains("[LoadingManager] ShowLoading called. minVisible=4"));
  EXPECT_TRUE(log.Contains("[LoadingManager] Overlay via CanvasGroup shown (fade in)"));
  EXPECT_TRUE(log.Contains("[LoadingManager] AsyncOperation created. progress will advance to ~0.9."));
  EXPECT_TRUE(o.group->interactable);
  EXPECT_TRUE(o.group->blocksRaycasts);

  Step(1, kDt);
  EXPECT_FLOAT_EQ(o.group->alpha, 1.0f);  // fully shown 0.25 s after the request
  // The request frame counts: 0.25 + 15 x 0.25 = 4.
  Step(13, kDt);
  // 14 frames after the request the elapsed time is 0.25 + 14 x 0.25 = 3.75, still short of 4, so
  // A must be running; the next frame reaches 4 exactly.
  EXPECT_EQ(Active(), "A");
  EXPECT_NE(world->FindByName("InA"), nullptr);
  Step(1, kDt);
  EXPECT_EQ(Active(), "B");
  EXPECT_TRUE(log.Contains("[LoadingManager] Min time satisfied and progress>=0.9 \xE2\x86\x92 allowSceneActivation"));
  // The overlay still covers the screen in the frame of the switch, so the new scene is not seen
  // while it starts up.
  EXPECT_TRUE(o.manager->isVisible);

  // Hidden one frame after the load reports done, then faded out in the new scene.
  Step(2, kDt);
  // The flag drops as soon as hiding begins, while the group is still fading; alpha and input
  // blocking are checked two frames later.
  EXPECT_FALSE(o.manager->isVisible);
  EXPECT_TRUE(log.Contains("[LoadingManager] HideLoading called"));
  EXPECT_TRUE(log.Contains("[LoadingManager] LoadSceneRoutine done."));
  EXPECT_FALSE(o.manager->IsLoading());
  Step(2, kDt);
  EXPECT_FLOAT_EQ(o.group->alpha, 0.0f);
  EXPECT_FALSE(o.group->interactable);
  EXPECT_FALSE(o.group->blocksRaycasts);
  EXPECT_TRUE(log.Contains("[LoadingManager] Overlay via CanvasGroup hidden (fade out)"));
}

// At scale 0 a wait on game time would never end, so the second run proves that the minimum and
// the fades use real time.
INSTANTIATE_TEST_SUITE_P(TimeScales, MinimumTimeTest, ::testing::Values(1.0f, 0.0f));

TEST_F(LoadingManagerTest, ANegativeMinimumCountsAsZero) {
  Overlay o = MakeOverlay();
  Step(1, kDt);
  // The minimum is clamped before anything is logged, so both lines below show 0 and not -2.
  o.manager->LoadSceneWithMinTime("B", -2.0f);
  EXPECT_TRUE(log.Contains("[LoadingManager] LoadSceneRoutine start. scene=B, min=0"));
  EXPECT_TRUE(log.Contains("[LoadingManager] ShowLoading called. minVisible=0"));
  Step(1, kDt);  // the file is read; activation comes at the earliest one frame later
  EXPECT_EQ(Active(), "A");
  Step(1, kDt);
  EXPECT_EQ(Active(), "B");
}

TEST_F(LoadingManagerTest, ASecondRequestDuringALoadIsDropped) {
  Overlay o = MakeOverlay();
  Step(1, kDt);
  o.manager->LoadSceneWithMinTime("B", 0.0f);
  // Dropped, not queued: B is active after six frames and C has not been loaded.
  o.manager->LoadSceneWithMinTime("C", 0.0f);
  Step(6, kDt);
  o.manager->LoadSceneWithMinTime("C", 0.0f);  // the load is over: this one is honoured
  // The one line comes from the third request, which logs at once; a count of 2 would mean the
  // second had started as well. B stays active because the new load still needs frames.
  EXPECT_EQ(log.Count("[LoadingManager] LoadSceneRoutine start. scene=C, min=0"), 1);
  EXPECT_EQ(Active(), "B");
  EXPECT_EQ(world->FindByName("InC"), nullptr);
  Step(6, kDt);
  EXPECT_EQ(Active(), "C");
}

TEST_F(LoadingManagerTest, AnUnknownSceneShowsTheOverlayForTheMinimumAndStays) {
  Overlay o = MakeOverlay();
  Step(1, kDt);
  o.manager->LoadSceneWithMinTime("Nowhere", 1.0f);
  EXPECT_TRUE(o.manager->isVisible);
  EXPECT_FALSE(log.ContainsSubstring("AsyncOperation created"));
  Step(3, kDt);
  EXPECT_TRUE(o.manager->isVisible);
  // On this path the wait begins after the request frame: 3 x 0.25 = 0.75 s is still covered, and
  // the fourth frame completes the second.
  Step(1, kDt);
  EXPECT_FALSE(o.manager->isVisible);
  EXPECT_FALSE(o.manager->IsLoading());
  EXPECT_EQ(Active(), "A");
  EXPECT_NE(world->FindByName("InA"), nullptr);

  o.manager->LoadSceneWithMinTime("B", 0.0f);  // a later request works again
  Step(3, kDt);
  EXPECT_EQ(Active(), "B");
}

TEST_F(LoadingManagerTest, ABrokenSceneFileUncoversTheRunningScene) {
  Overlay o = MakeOverlay();
  Step(1, kDt);
  o.manager->LoadSceneWithMinTime("Broken", 0.0f);
  // The failure must end the routine as a success does, by hiding the overlay and clearing the
  // loading state; otherwise the player would be stuck behind it and later requests would be
  // dropped.
  Step(6, kDt);
  EXPECT_EQ(Active(), "A");
  EXPECT_FALSE(o.manager->isVisible);
  EXPECT_FALSE(o.manager->IsLoading());
  EXPECT_TRUE(log.Contains("[LoadingManager] Scene load failed. scene=Broken"));
}

TEST_F(LoadingManagerTest, AnInactiveOverlayIsActivatedToRunTheLoad) {
  Overlay o = MakeOverlay();
  // An inactive object cannot run a coroutine, so the manager has to activate its own object
  // before it starts the load. That happens within the call, before any frame.
  o.manager->gameObject()->SetActive(false);
  Step(1, kDt);
  o.manager->LoadSceneWithMinTime("B", 0.0f);
  EXPECT_TRUE(log.Contains("[LoadingManager] Activating LoadingManager GameObject for coroutine start."));
  EXPECT_TRUE(o.manager->gameObject()->activeInHierarchy());
  Step(3, kDt);
  EXPECT_EQ(Active(), "B");
}

TEST_F(LoadingManagerTest, ShowPicksOneLocalizedHintAndHideWithoutShowDoesNothing) {
  Overlay o = MakeOverlay();
  o.manager->HideLoading();
  EXPECT_FALSE(log.ContainsSubstring("HideLoading called"));

  // The seed makes the pick repeatable, but the checks read the chosen index from the log, so they
  // hold for whichever hint comes up.
  UiRandom::Seed(7);
  o.manager->ShowLoading(4.0f);
  o.manager->ShowLoading(4.0f);
  // The second call finds the overlay already visible and returns early, so the hint is not picked
  // again either.
  EXPECT_EQ(log.Count("[LoadingManager] ShowLoading called. minVisible=4"), 1);
  std::string hintLine;
  int hintLines = 0;
  for (const auto& l : log.Lines())
    if (l.text.rfind("[LoadingManager] Hint set: index=", 0) == 0) {
      hintLine = l.text;
      ++hintLines;
    }
  ASSERT_EQ(hintLines, 1);
  // Takes everything after "ID=" to the end of the line, so the identifier must stay last in the
  // message. The index is read with stoi, which stops at the first character that is not a digit.
  const std::string idName = hintLine.substr(hintLine.find("ID=") + 3);
  const int index = std::stoi(hintLine.substr(hintLine.find("index=") + 6));
  ASSERT_GE(index, 0);
  ASSERT_LT(index, kLoadingHintCount);
  // The default list is the 25 hints in order, so the index names the identifier.
  EXPECT_EQ(idName, WordIDName(static_cast<WordIDs>(static_cast<int>(kFirstLoadingHint) + index)));
  // Going from the logged name back to the text proves that the log and the screen show the same
  // hint.
  auto id = WordIDFromName(idName);
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(o.hint->text, std::string(l10n::Localization::Global().Text(static_cast<int>(*id))));
}

TEST_F(LoadingManagerTest, NoHintTextOrHintsMeansNoHintLine) {
  Overlay o = MakeOverlay();
  // Cleared after waking, because the manager starts with a full default list.
  o.manager->hintIDs.clear();
  o.manager->ShowLoading(1.0f);
  EXPECT_FALSE(log.ContainsSubstring("Hint set"));
  EXPECT_EQ(o.hint->text, "");
}

TEST_F(LoadingManagerTest, TheBackgroundIsPickedFromTheOptionsWhenEnabled) {
  Overlay o = MakeOverlay();
  GameObject* bg = Make("Background", o.manager->transform());
  auto* image = bg->AddComponent<UIImage>();
  o.manager->backgroundImage = image;
  SpriteRef a = Sprite::White(), b = Sprite::Circle(8);
  o.manager->backgroundSpriteOptions = {a, b};
  bool sawA = false, sawB = false;
  // If both pictures are equally likely, 40 picks miss one of them with a chance of 2 x (1/2)^40,
  // about 2 in a million million, so no seed is needed.
  for (int i = 0; i < 40; ++i) {
    o.manager->ActivateRandomBackground();
    ASSERT_TRUE(image->sprite == a || image->sprite == b);
    sawA |= image->sprite == a;
    sawB |= image->sprite == b;
    EXPECT_TRUE(image->enabled());
  }
  EXPECT_TRUE(sawA && sawB);
  // A list with one null entry, not an empty list: the pick succeeds and yields no picture.
  o.manager->backgroundSpriteOptions = {nullptr};
  o.manager->ActivateRandomBackground();
  EXPECT_FALSE(image->enabled());  // an empty picture hides the image
}

TEST_F(LoadingManagerTest, TheSpinnerTurnsOnRealTimeWhileShown) {
  Overlay o = MakeOverlay();
  GameObject* spin = Make("Spinner", o.manager->transform());
  o.manager->spinner = spin->AddComponent<RectTransformUI>();
  o.manager->spinnerTurnDuration = 2.0f;
  // With game time frozen, any turn seen below must come from real time.
  Time::setTimeScale(0.0f);
  Step(1, kDt);
  EXPECT_NEAR(spin->transform()->localEulerAngles().z, 0.0f, 1e-3f);  // hidden: still
  o.manager->ShowLoading(1.0f);
  Step(1, kDt);
  // One frame is 0.25 of the 2 seconds for a full turn: 0.25 / 2 x 360 = 45 degrees. The turn is
  // clockwise, so z is -45, which reads back as 315.
  EXPECT_NEAR(spin->transform()->localEulerAngles().z, 360.0f - 45.0f, 1e-2f);
}

}  // namespace
}  // namespace hw
