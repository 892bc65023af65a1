/*
 * Switches listed objects on, either by drawing at random or from the front of the list. Start
 * hides the whole list before its random draw. The activating methods hide nothing themselves, so
 * a later call adds to what is already showing unless DeactivateAllObjects comes first.
 */
#include "game/ui/object_activator.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/ui/ui_random.h"

namespace hw {

// The original text's Turkish letters were lost to U+FFFD; the line is kept as it is logged.
const char* const ObjectActivator::kBadRequestWarning = "Liste bo\xEF\xBF\xBD veya ge\xEF\xBF\xBD"
                                                        "ersiz say\xEF\xBF\xBD!";

void ObjectActivator::Start() {
  DeactivateAllObjects();
  ActivateRandomObjects(numberToActivate);
}

void ObjectActivator::DeactivateAllObjects() {
  for (auto& o : objectList)
    if (GameObject* g = o.Get()) g->SetActive(false);
}

void ObjectActivator::ActivateRandomObjects(int count) {
  if (count <= 0 || objectList.empty()) {
    Log::Warning(kBadRequestWarning);
    return;
  }
  // Drawing from a copy leaves objectList intact, and erasing each pick stops an entry being drawn
  // twice. An empty reference still uses up a pick.
  std::vector<Ref<GameObject>> pool = objectList;
  const int picks = std::min(count, static_cast<int>(pool.size()));
  for (int i = 0; i < picks; ++i) {
    const int at = UiRandom::Range(0, static_cast<int>(pool.size()));
    if (GameObject* g = pool[static_cast<size_t>(at)].Get()) g->SetActive(true);
    pool.erase(pool.begin() + at);
  }
}

void ObjectActivator::ActivateObjectsInOrder(int count) {
  if (count <= 0 || objectList.empty()) {
    Log::Warning(kBadRequestWarning);
    return;
  }
  const size_t n = std::min(static_cast<size_t>(count), objectList.size());
  for (size_t i = 0; i < n; ++i)
    if (GameObject* g = objectList[i].Get()) g->SetActive(true);
}

}  // namespace hw
