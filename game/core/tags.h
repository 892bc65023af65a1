/*
 * Holds the lookup strings for tags, a layer and objects as compile-time constants. They are names
 * set on the objects themselves, so a changed string here needs the same change there, letter case
 * included.
 */
#pragma once
// Tags, the layer and the child object names the code looks up.

namespace hw::tags {

inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kRing = "Ring";
inline constexpr const char* kRingOut = "RingOut";
// Lower case, unlike the preference key keys::kCoin, which is "Coin".
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kCoin5x = "coin5x";
inline constexpr const char* kCoin10x = "coin10x";
inline constexpr const char* kCheckpoint = "Checkpoint";
inline constexpr const char* kCheckpointParticle = "CheckpointParticle";
inline constexpr const char* kFinish = "Finish";

inline constexpr const char* kObstacleLayer = "Obstacle";

inline constexpr const char* kSkinsChild = "Skins";
inline constexpr const char* kCoinParticleChild = "CoinParticle";
inline constexpr const char* kSelectedChild = "Selected";
inline constexpr const char* kLockedChild = "Locked";
// The space is part of the name.
inline constexpr const char* kClickSoundObject = "Main CameraP1";

}  // namespace hw::tags
