#pragma once
// Scenery that reacts to a craft's combo. While the combo is on, its material
// glows in cycling rainbow colours (or a custom or fixed palette), its base
// texture is swapped and scrolls, and the object turns slowly about an axis;
// when the combo ends the material gets back what it had at start, with a short
// emission spike. It follows the craft's RingComboStartedExternal and
// RingComboStoppedExternal notifications.
//
// Flash safety: the glow is a hue cycle at constant brightness (hueCycleSpeed
// cycles per second, 0.2 by default) and the end spike happens once per combo,
// both well under three flashes a second.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace hw {

class Material;
class MeshRenderer;
class PlayerController;
class Texture;

class RotateRainbow : public Component {
 public:
  float hueCycleSpeed = 0.2f;
  float yOffsetSpeed = 2.0f;
  float emissionIntensity = 1.5f;
  float rainbowSaturation = 1.0f;
  float rainbowValue = 0.9f;
  Ref<PlayerController> playerController;  // the scene's first craft when empty at start
  std::shared_ptr<Texture> comboBaseMapTexture;
  float emissionStartValue = 1.0f;
  float emissionEndValue = -1.0f;
  float emissionTweenDuration = 0.5f;
  float emissionReturnSpikeMultiplier = 3.0f;
  float emissionReturnSpikeDuration = 0.25f;
  bool rotateDuringCombo = true;
  Vec3 comboRotateAxis{0, 0, -1};
  float comboRotateSpeed = 10.0f;
  bool useUnscaledForRotation = true;
  bool useCustomColors = false;
  std::vector<Color> customColors;
  float paletteCycleSpeed = 1.0f;
  bool smoothBlendBetweenColors = true;
  bool useFixedEmissionColor = false;
  bool useFixedPalette = true;
  Color fixedEmissionColor{1, 1, 1, 1};
  std::vector<Color> fixedEmissionColors;
  float fixedPaletteCycleSpeed = 1.0f;
  bool fixedPaletteSmoothBlend = false;

  // --- Run-time state
  Ref<MeshRenderer> targetRenderer;
  std::shared_ptr<Material> targetMaterial;
  const char* usedTexPropertyId = "_MainTex";
  const char* usedColorPropertyId = nullptr;  // none
  bool hasEmissionProp = false;
  bool wasActive = false;
  bool externalComboActive = false;
  Color originalEmissionColor{0, 0, 0, 0};
  Vec2 originalTexOffset{0, 0};
  std::shared_ptr<Texture> originalBaseMapTexture;
  Vec2 originalTexScale{1, 1};
  Color originalBaseColor{1, 1, 1, 1};
  float currentEmissionScalar = 0.0f;
  float palettePosition = 0.0f;
  Tween emissionTween;
  Tween emissionReturnTween;
  Tween rotateTween;

  void SetCustomColors(std::vector<Color> colors, bool enable, bool smoothBlend, float cycleSpeed);
  void EnableCustomColors(bool enable);
  void SetFixedEmissionColor(Color color, bool enable);
  void EnableFixedEmissionColor(bool enable);
  void SetFixedEmissionPalette(std::vector<Color> colors, bool enable, bool smoothBlend, float cycleSpeed);

  void OnRingComboStartedExternal();
  void OnRingComboStoppedExternal();
  void SubscribeEvents();
  void UnsubscribeEvents();

  // True when the material has the texture property in use.
  bool HasTextureProperty() const;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StartTurn();
  void StopTurn();
  Color CurrentColor();
};

}  // namespace hw
