/*
 * Builds the notice from its template, writes the reason into it, and counts unscaled time until
 * the notice switches its own object off.
 */
#include "game/ui/save_notice.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace hw {

void SaveNotice::Update() {
  shown_ += Time::unscaledDeltaTime();
  // The object is deactivated, not destroyed, and the count is not reset.
  if (shown_ >= seconds) gameObject()->SetActive(false);
}

SaveNotice* SaveNotice::Show(const std::string& reason) {
  GameObject* go = InstantiateTemplate("SaveNotice");
  if (!go) return nullptr;
  DontDestroyOnLoad(go);
  SaveNotice* notice = go->GetComponent<SaveNotice>();
  if (!notice) {
    Log::Error("The SaveNotice template has no SaveNotice component");
    return nullptr;
  }
  if (Text* t = notice->detail.Get()) t->text = reason;
  return notice;
}

}  // namespace hw
