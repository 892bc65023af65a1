#pragma once
// What a player feels beside what they see: the hit-stop of a crash (the world
// held for a few real milliseconds through the world-time factor, never through
// the run's 0/1 time scale) and controller rumble (a phone's vibration in a
// browser). Each cue goes through the platform and writes one "[Feel]" line, so
// headless runs, which have nothing to shake, show in their trace what a player
// would have felt.
namespace hw::feel {

// A crash: the world stands still this long, the controllers rumble this hard and long.
inline constexpr float kCrashHitStopSeconds = 0.06f;
inline constexpr float kCrashRumbleStrength = 0.8f;
inline constexpr float kCrashRumbleSeconds = 0.3f;

// Holds the world for `seconds` of real time from the next frame on; logs
// "[Feel] hit-stop 60 ms".
void HitStop(float seconds);
// Rumbles every connected controller (strength 0..1) through the platform; logs
// "[Feel] rumble 0.8 for 300 ms".
void Rumble(float strength, float seconds);

}  // namespace hw::feel
