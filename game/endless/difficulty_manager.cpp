#include "game/endless/difficulty_manager.h"

#include "engine/ui/ui_text.h"
#include "game/endless/endless_manager.h"

namespace hw {

int DifficultyManager::PhaseAt(const std::vector<DifficultyPhase>& phases, float distance) {
  int at = -1;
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
  if (Text* t = phaseText.Get()) {
    int word = at >= 0 ? phases[static_cast<size_t>(at)].phaseWordId : -1;
    t->SetWordId(word);
    if (word < 0) t->text = currentPhaseName;
  }
}

}  // namespace hw
