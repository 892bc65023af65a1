#pragma once
// The fail screen's own progress bar: the scene's game manager found by its
// registered type name, its progress read by field name (a "CurrentProgress01"
// property in 0..1 first, else "bestProgress", else "currentProgress" in
// percent), shown as a bar, a fill and "%NN".
#include "engine/core/component.h"

namespace hw {

class Slider;
class Text;
class TypeInfo;
class UIImage;

class FailProgressUpdater : public Component {
 public:
  Ref<Slider> progressSlider;
  Ref<UIImage> progressFillImage;
  Ref<Text> percentTextTMP;
  bool updateOnEnable = true;
  bool continuousUpdate = false;
  Ref<Component> gm;
  const TypeInfo* gmType = nullptr;

  void OnEnable() override;
  void Update() override;
  void UpdateProgressBar();
  // The progress in 0..1 (0 without a game manager or a readable value).
  float ReadProgress01();
};

}  // namespace hw
