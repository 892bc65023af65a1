#pragma once
// A sample label that shows the test word in the current language at start.
#include "engine/core/component.h"
#include "engine/ui/ui_text.h"

namespace hw {

class inTextTranslationExample : public Component {
 public:
  Ref<Text> text;

  void Start() override;
};

}  // namespace hw
