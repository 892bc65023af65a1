#pragma once
// The line across the top of the screen when the game cannot save the player's
// progress (the store is read-only, refused, or could not be opened): shown from
// the first frame, before any play, over every scene for `seconds` of real
// time, then it hides itself. content/templates/SaveNotice.json holds its look;
// the first line is the word NOTSAVED, the second the reason.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_text.h"

namespace hw {

class SaveNotice : public Component {
 public:
  float seconds = 8.0f;
  Ref<Text> detail;

  void Update() override;

  // Puts the notice up (kept across scene loads) with `reason` as its second
  // line. Null when the template cannot be built (the reason is logged).
  static SaveNotice* Show(const std::string& reason);

 private:
  float shown_ = 0.0f;
};

}  // namespace hw
