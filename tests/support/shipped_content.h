#pragma once
// The game as it ships, for tests that load the scenes of content/: the content
// folders, the word table with the game's identifiers, every component type and
// the build list. The preference store is an in-memory one.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/l10n/localization.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/core/word_ids.h"
#include "game/register_types.h"

namespace hw::test {

inline void UseShippedContent() {
  Prefs::Use(nullptr);
  Paths::SetContentDir(HW_TEST_CONTENT_DIR);
  Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
  l10n::Localization& words = l10n::Localization::Global();
  words.SetIdentifierNames(WordIDNames());
  EXPECT_TRUE(words.LoadTable(std::string(HW_TEST_CONTENT_DIR) + "/text/words.tsv"));
  RegisterAllTypes();
  std::string error;
  EXPECT_TRUE(SceneManager::LoadBuildList(&error)) << error;
  Time::setTimeScale(1.0f);
}

}  // namespace hw::test
