#include "game/replay/watch_replay_button.h"

#include "engine/core/game_object.h"
#include "engine/scene/registry.h"
#include "engine/ui/ui_text.h"
#include "game/core/word_ids.h"
#include "game/replay/replay_watch.h"
#include "game/replay/run_recorder.h"

namespace hw {

void WatchReplayButton::OnEnable() {
  const replays::RunRecorder* recorder = replays::RunRecorder::Get();
  const bool available = recorder && recorder->Recording() && !recorder->Current().frameTimes.empty();
  if (GameObject* b = button.Get()) b->SetActive(available || replays::ReplayWatch::Watching());
  if (Text* t = notice.Get()) t->gameObject()->SetActive(false);
}

void WatchReplayButton::Watch() {
  // Pressed again inside the replay itself (its recorded press), it does nothing.
  if (replays::ReplayWatch::Watching()) return;
  const replays::RunRecorder* recorder = replays::RunRecorder::Get();
  if (!recorder || !recorder->Recording()) return;
  WatchRun(recorder->Current());
}

void WatchReplayButton::WatchRun(replay::Replay run) {
  if (replays::ReplayWatch::Start(std::move(run)) != replays::WatchStart::OlderVersion) return;
  if (Text* t = notice.Get()) {
    t->SetWordId(static_cast<int>(WordIDs::OLDREPLAY));
    t->gameObject()->SetActive(true);
  }
}

void RegisterReplayTypes() {
  using W = WatchReplayButton;
  Registry::Register<W>("WatchReplayButton")
      .Field("button", &W::button)
      .Field("notice", &W::notice)
      .Op("Watch", &W::Watch);
}

}  // namespace hw
