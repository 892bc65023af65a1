/*
 * Each frame of a started run turns the distance travelled into a phase index, and only a change
 * of index updates the stored name and the optional text.
 */
#include "game/endless/difficulty_manager.h"

#include <string_view>

#include "engine/l10n/localization.h"
#include "engine/ui/ui_text.h"
#include "game/core/word_ids.h"
#include "game/endless/endless_manager.h"

namespace hw {

int DifficultyManager::PhaseAt(const std::vector<DifficultyPhase>& phases, float distance) {
  int at = -1;
  // The scan goes through the whole table because it need not be sorted: with starts 0, 300, 100
  // and a distance of 150 the result is 2.
  for (int i = 0; i < static_cast<int>(phases.size()); ++i)
    if (distance >= phases[static_cast<size_t>(i)].startDistance) at = i;
  return at;
}

void DifficultyManager::Update() {
  EndlessManager* endless = EndlessManager::Instance();
  if (!endless || !endless->isGameStarted) return;
  const int at = PhaseAt(phases, endless->distanceTraveled);
  if (at == currentPhaseIndex) return;
  currentPhaseIndex = at;
  currentPhaseName = at >= 0 ? phases[static_cast<size_t>(at)].phaseName : std::string();
  // A phase named by a word identifier ("HARD") shows in the player's language.
  if (Text* t = phaseText.Get()) {
    const auto word = WordIDFromName(currentPhaseName);
    const std::string_view shown =
        word ? l10n::Localization::Global().Text(static_cast<int>(*word)) : std::string_view();
    // A name that is no word identifier, or whose translation is empty, is shown as written in the
    // table.
    t->text = shown.empty() ? currentPhaseName : std::string(shown);
  }
}

}  // namespace hw
