#pragma once
// The active scene's name without a copy: the craft asks for it every frame and
// every physics step, and the per-frame path does not allocate.
#include <string>

namespace hw::player_detail {

// The active scene's name, or an empty string when none is loaded.
const std::string& ActiveSceneName();

}  // namespace hw::player_detail
