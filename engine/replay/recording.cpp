#include "engine/replay/recording.h"

#include <algorithm>

namespace hw::replay {

void Recorder::Begin(std::string scene, World& world, InputState& input, std::size_t reserveFrames,
                     std::size_t crafts) {
  End();
  replay_ = Replay{};
  replay_.scene = std::move(scene);
  replay_.clock = Time::Snapshot();
  replay_.random = Random::SaveRunState();
  replay_.frameTimes.reserve(reserveFrames);
  replay_.events.reserve(reserveFrames / 8 + 64);
  replay_.tracks.resize(std::min(crafts, kMaxTracks));
  for (auto& t : replay_.tracks) t.reserve(reserveFrames);
  world_ = &world;
  input_ = &input;
  startFrame_ = replay_.clock.frameCount;
  // The input as the run finds it (keys held across the start, controllers, where
  // the pointer is) comes first.
  for (const InputEvent& e : input.StartEvents()) replay_.events.push_back({0, e});
  replay_.startEvents = static_cast<std::uint32_t>(replay_.events.size());
  paused_ = false;
  hook_ = world.AddHook(FrameStage::Input, [this] {
    // As the frame uses it: a window's stall of over a third of a second runs as
    // one of a third, and a file with the longer time in it would be refused.
    if (!paused_ && replay_.frameTimes.size() < kMaxFrames)
      replay_.frameTimes.push_back(std::clamp(world_->FrameDelta(), 0.0f, Time::kMaxDelta));
  });
  input.SetListener([this](const InputEvent& e) {
    const int frame = Time::frameCount() - startFrame_ - 1;
    if (paused_ || frame < 0 || replay_.events.size() >= kMaxEvents) return;
    replay_.events.push_back({static_cast<std::uint32_t>(frame), e});
  });
}

void Recorder::End() {
  if (hook_ < 0) return;
  if (World::Current() == world_) world_->RemoveHook(hook_);
  input_->SetListener({});
  hook_ = -1;
  // Events of a frame that never ran (the recording ended inside its input stage).
  const std::size_t frames = replay_.frameTimes.size();
  while (!replay_.events.empty() && replay_.events.back().frame >= frames) replay_.events.pop_back();
}

void Recorder::AddPose(std::size_t track, const Vec3& position, const Quat& rotation) {
  if (paused_ || track >= replay_.tracks.size() || replay_.tracks[track].size() >= kMaxSteps) return;
  replay_.tracks[track].push_back(Pose::From(position, rotation));
}

void Playback::Begin(const Replay& replay, World& world, InputState& input) {
  End();
  replay_ = &replay;
  world_ = &world;
  input_ = &input;
  next_ = 0;
  startFrame_ = Time::frameCount();
  // The input the run began with, before its first frame (no presses come of it).
  for (; next_ < std::min<std::size_t>(replay.startEvents, replay.events.size()); ++next_)
    input.Apply(replay.events[next_].event);
  hook_ = world.AddHook(FrameStage::Input, [this] { Feed(); });
}

void Playback::End() {
  if (hook_ < 0) return;
  if (World::Current() == world_) world_->RemoveHook(hook_);
  hook_ = -1;
}

void Playback::Feed() {
  const int frame = Time::frameCount() - startFrame_ - 1;
  const auto& events = replay_->events;
  while (next_ < events.size() && static_cast<int>(events[next_].frame) <= frame) input_->Apply(events[next_++].event);
}

void RestoreStart(const Replay& replay) {
  Time::Restore(replay.clock);
  Random::RestoreRunState(replay.random);
}

}  // namespace hw::replay
