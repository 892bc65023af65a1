#pragma once
// Drives the menu without a mouse: arrow keys and the controller's d-pad move a
// focus between the buttons and sliders that can be used now (active,
// interactable, on the topmost open panel), Tab / Shift+Tab walk them in order,
// Enter, Space or the controller's A press the focused button, Escape or B
// presses the back button of the topmost open panel. Left and right on a focused
// slider change its value by a tenth.
//
// "Topmost open panel": the last entry of `layers` whose object is active in the
// hierarchy; only buttons under it take the focus (the title view when none is
// open). The focused element shows its hover state and a frame around it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_rect.h"

namespace hw {

struct NavLayer {
  Ref<GameObject> root;        // the panel
  Ref<Button> backButton;      // pressed by Escape / B while the panel is on top
  Ref<Selectable> firstSelected;  // focused when the panel comes on top (the first in reading order when empty)
};

class MenuNavigator : public Component {
 public:
  // The title view (or whatever lies under every panel).
  Ref<GameObject> baseRoot;
  std::vector<NavLayer> layers;
  // A frame drawn around the focused element (optional).
  Ref<RectTransformUI> focusFrame;
  // Escape with no panel open presses this (for example a quit button); optional.
  Ref<Button> baseBackButton;
  Ref<Selectable> baseFirstSelected;

  void Start() override;
  void Update() override;

  // The elements the focus can reach now, in reading order (top to bottom, then
  // left to right, or right to left in a right-to-left language).
  void Collect(std::vector<Selectable*>& out) const;
  Selectable* focused() const { return focused_.Get(); }
  void Focus(Selectable* s);
  // Moves the focus towards a screen direction (dx, dy in -1..1, y up).
  void Move(int dx, int dy);
  void Next(int step);
  void PressFocused();
  void Back();
  GameObject* TopRoot() const;
  // Picks the nearest element in a direction (pure geometry, shared with tests).
  static int Nearest(const std::vector<UiRect>& rects, int from, int dx, int dy);

 private:
  void EnsureFocus();
  void ShowFocus();
  Ref<Selectable> focused_;
  Ref<GameObject> lastTop_;
  mutable std::vector<Selectable*> scratch_;
  std::vector<UiRect> rects_;
};

}  // namespace hw
