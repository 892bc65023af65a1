#include "game/replay/watch_replay_button.h"

#include "engine/core/game_object.h"
#include "engine/scene/registry.h"
#include "engine/ui/ui_text.h"
#include "game/core/word_ids.h"
#include "game/replay/replay_watch.h"
#include "game/replay/run_recorder.h"

namespace hw {
namespace {

// The run recorded so far can be watched back to this very frame: recording, and
// no cap was reached (a recording cut short would end the replay elsewhere).
bool Watchable(const replays::RunRecorder* recorder) {
  if (!recorder || !recorder->Recording()) return false;
  const replay::Replay& r = recorder->Current();
  return !r.frameTimes.empty() && r.frameTimes.size() < replay::kMaxFrames && r.events.size() < replay::kMaxEvents;
}

}  // namespace

void WatchReplayButton::OnEnable() {
  const replays::RunRecorder* recorder = replays::RunRecorder::Get();
  const bool available = Watchable(recorder);
  if (GameObject* b = button.Get()) b->SetActive(available || replays::ReplayWatch::Watching());
  if (Text* t = notice.Get()) t->gameObject()->SetActive(false);
}

void WatchReplayButton::Watch() {
  // Pressed again inside the replay itself (its recorded press), it does nothing.
  if (replays::ReplayWatch::Watching()) return;
  const replays::RunRecorder* recorder = replays::RunRecorder::Get();
  if (!Watchable(recorder)) return;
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
