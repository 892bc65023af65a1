/*
 * Runs menu focus by polling: each frame the focus is first made valid for the topmost open panel,
 * then at most one input action is carried out. Directional moves and tab steps rebuild the list
 * of usable elements, find the focused one in it and pass the chosen neighbour to Focus. Focus is
 * the one place that changes the focused element, so the exit and enter notifications and the
 * frame stay in step with it. Confirm sends a click to the focused object, while Back goes through
 * the layer list instead of the focus.
 */
#include "game/menu/menu_navigation.h"

#include <algorithm>
#include <cmath>

#include "engine/input/actions.h"
#include "engine/l10n/localization.h"
#include "engine/ui/slider.h"

namespace hw {
namespace {

// Collects the enabled handlers before calling the first, so a handler that changes the object's
// component list does not disturb the loop over it.
template <typename I, typename F>
void SendTo(GameObject* g, F&& call) {
  if (!g) return;
  std::vector<I*> hs;
  for (auto& c : g->components())
    if (auto* h = dynamic_cast<I*>(c.get()); h && c->enabled()) hs.push_back(h);
  for (I* h : hs) call(h);
}

// Requires a RectTransformUI as well, because Collect and Move read its screen rectangle without
// checking for null.
bool Usable(const Selectable* s) {
  return s && s->isActiveAndEnabled() && s->gameObject()->activeInHierarchy() && s->IsInteractable() &&
         s->GetComponent<RectTransformUI>();
}

bool RightToLeft() { return l10n::Localization::Global().CurrentLanguageName() == "Arabic"; }

}  // namespace

void MenuNavigator::Start() {
  if (focusFrame) {
    focusFrame->gameObject()->SetActive(false);
    if (Graphic* g = focusFrame->GetComponent<Graphic>()) g->raycastTarget = false;
  }
}

GameObject* MenuNavigator::TopRoot() const {
  // Tests i before lowering it, so the unsigned index runs from size - 1 down to 0 and an empty
  // list skips the body.
  for (size_t i = layers.size(); i-- > 0;)
    if (layers[i].root && layers[i].root->activeInHierarchy()) return layers[i].root.Get();
  return baseRoot.Get();
}

void MenuNavigator::Collect(std::vector<Selectable*>& out) const {
  out.clear();
  GameObject* root = TopRoot();
  if (!root || !root->activeInHierarchy()) return;
  std::vector<Selectable*> all;
  root->GetComponentsInChildren(all, false);
  for (Selectable* s : all)
    if (Usable(s)) out.push_back(s);
  bool rtl = RightToLeft();
  // The rectangles are indexed like the unsorted elements, so the sort permutes indices and the
  // elements are rearranged only afterwards.
  std::vector<UiRect> r(out.size());
  for (size_t i = 0; i < out.size(); ++i) r[i] = out[i]->GetComponent<RectTransformUI>()->ScreenRect();
  std::vector<size_t> order(out.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Reading order: rows from the top (centres within half a row count as one row).
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    float ya = r[a].center().y, yb = r[b].center().y;
    // Half the smaller height: for heights 40 and 60 the tolerance is 20, so centres at 300 and
    // 285 share a row while 300 and 270 do not.
    float tol = 0.5f * std::min(r[a].height, r[b].height);
    if (std::fabs(ya - yb) > tol) return ya > yb;
    return rtl ? r[a].center().x > r[b].center().x : r[a].center().x < r[b].center().x;
  });
  std::vector<Selectable*> sorted;
  sorted.reserve(out.size());
  for (size_t i : order) sorted.push_back(out[i]);
  out.swap(sorted);
}

// Returns an index into rects, or -1 when nothing lies that way. A starting index out of range
// gives the first element, or -1 for an empty list.
int MenuNavigator::Nearest(const std::vector<UiRect>& rects, int from, int dx, int dy) {
  if (from < 0 || from >= static_cast<int>(rects.size())) return rects.empty() ? -1 : 0;
  const UiRect& a = rects[static_cast<size_t>(from)];
  Vec2 c = a.center();
  // Elements that share the current one's row (moving sideways) or column (moving up
  // or down) come first, the nearest of them; without any, the nearest element on
  // that side at all.
  int best = -1, bestAny = -1;
  float bestScore = 1e30f, bestAnyScore = 1e30f;
  for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
    if (i == from) continue;
    const UiRect& b = rects[static_cast<size_t>(i)];
    Vec2 d = b.center() - c;
    float along = d.x * dx + d.y * dy;                          // distance in the asked direction
    float across = std::fabs(d.x * dy) + std::fabs(d.y * dx);  // distance off the line
    // Skips whatever lies behind, level with, or no more than one unit ahead of the current
    // centre.
    if (along <= 1.0f) continue;
    // The overlap must be real: rectangles whose edges merely touch are not in the same band.
    bool sameBand = dx != 0 ? (b.y < a.yMax() && b.yMax() > a.y) : (b.x < a.xMax() && b.xMax() > a.x);
    if (sameBand) {
      // Moving right to a centre offset by (100, 40) gives along 100 and across 40, so the score
      // is 110 here and 180 in the fallback below, which punishes sideways distance harder.
      float score = along + 0.25f * across;
      if (score < bestScore) {
        bestScore = score;
        best = i;
      }
    }
    float anyScore = along + 2.0f * across;
    if (anyScore < bestAnyScore) {
      bestAnyScore = anyScore;
      bestAny = i;
    }
  }
  return best >= 0 ? best : bestAny;
}

// The old element is told of the exit before the new one hears of the enter. Passing null clears
// the focus and hides the frame.
void MenuNavigator::Focus(Selectable* s) {
  Selectable* old = focused_.Get();
  if (old == s) return;
  PointerEventData e;
  if (old) SendTo<IPointerExitHandler>(old->gameObject(), [&](IPointerExitHandler* h) { h->OnPointerExit(e); });
  focused_ = s;
  if (s) SendTo<IPointerEnterHandler>(s->gameObject(), [&](IPointerEnterHandler* h) { h->OnPointerEnter(e); });
  ShowFocus();
}

void MenuNavigator::ShowFocus() {
  RectTransformUI* frame = focusFrame.Get();
  if (!frame) return;
  Selectable* s = focused_.Get();
  if (!s) {
    frame->gameObject()->SetActive(false);
    return;
  }
  frame->transform()->SetParent(s->transform(), false);
  // Stretched anchors make the frame follow its parent's size, and sizeDelta adds 8 units on each
  // side: a 200 x 50 button gets a 216 x 66 frame.
  frame->anchorMin = {0, 0};
  frame->anchorMax = {1, 1};
  frame->pivot = {0.5f, 0.5f};
  frame->anchoredPosition = {0, 0};
  // Outside the element, beyond the yellow frame that marks what is equipped (which
  // hugs the element's edge), so the two never read as one.
  frame->sizeDelta = {16, 16};
  frame->transform()->set_localScale(Vec3::One());
  frame->gameObject()->SetActive(true);
}

void MenuNavigator::EnsureFocus() {
  GameObject* top = TopRoot();
  Selectable* f = focused_.Get();
  bool panelChanged = top != lastTop_.Get();
  lastTop_ = top;
  // A change of top panel drops even a focus that is still usable, so the new panel starts from
  // its own first element.
  if (f && !panelChanged && Usable(f)) return;
  Selectable* first = baseFirstSelected.Get();
  for (size_t i = layers.size(); i-- > 0;)
    if (layers[i].root.Get() == top) {
      // Replaces the base choice even when the layer names no first element; the reading order
      // then decides.
      first = layers[i].firstSelected.Get();
      break;
    }
  if (first && Usable(first)) {
    Focus(first);
    return;
  }
  Collect(scratch_);
  Focus(scratch_.empty() ? nullptr : scratch_.front());
}

void MenuNavigator::Move(int dx, int dy) {
  Collect(scratch_);
  if (scratch_.empty()) return;
  auto it = std::find(scratch_.begin(), scratch_.end(), focused_.Get());
  if (it == scratch_.end()) {
    Focus(scratch_.front());
    return;
  }
  // Kept parallel to scratch_, so the index Nearest returns picks the matching element.
  rects_.resize(scratch_.size());
  for (size_t i = 0; i < scratch_.size(); ++i) rects_[i] = scratch_[i]->GetComponent<RectTransformUI>()->ScreenRect();
  int n = Nearest(rects_, static_cast<int>(it - scratch_.begin()), dx, dy);
  if (n >= 0) Focus(scratch_[static_cast<size_t>(n)]);
}

void MenuNavigator::Next(int step) {
  Collect(scratch_);
  if (scratch_.empty()) return;
  auto it = std::find(scratch_.begin(), scratch_.end(), focused_.Get());
  int n = static_cast<int>(scratch_.size());
  // With no focused element in the list the step is ignored and the first element is taken.
  int i = it == scratch_.end() ? 0 : static_cast<int>(it - scratch_.begin()) + step;
  // The remainder keeps the sign of i, hence the added n: with five elements, -1 becomes 4 and 5
  // becomes 0.
  Focus(scratch_[static_cast<size_t>(((i % n) + n) % n)]);
}

void MenuNavigator::PressFocused() {
  Selectable* s = focused_.Get();
  if (!s || !Usable(s)) return;
  PointerEventData e;
  // The same notifications a mouse click sends: the button runs its calls and the
  // hover/click component plays its sound.
  SendTo<IPointerClickHandler>(s->gameObject(), [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
}

void MenuNavigator::Back() {
  for (size_t i = layers.size(); i-- > 0;) {
    if (!layers[i].root || !layers[i].root->activeInHierarchy()) continue;
    // The topmost open panel ends the search even without a back button, so Back never reaches a
    // panel beneath it or the base button.
    if (Button* b = layers[i].backButton.Get()) b->Press();
    return;
  }
  if (Button* b = baseBackButton.Get()) b->Press();
}

void MenuNavigator::Update() {
  EnsureFocus();
  bool shift = Actions::Held(Action::NavigateReverse);
  // Null unless the focus is on a slider; nudge dereferences it, so it is called only after that
  // test. Up and down still leave a slider.
  Slider* slider = dynamic_cast<Slider*>(focused_.Get());
  auto nudge = [&](float sign) {
    float step = (slider->maxValue - slider->minValue) * 0.1f;
    slider->set_value(slider->value() + sign * step);
  };
  if (Actions::Pressed(Action::NavigateUp)) Move(0, 1);
  else if (Actions::Pressed(Action::NavigateDown)) Move(0, -1);
  else if (Actions::Pressed(Action::NavigateLeft)) slider ? nudge(-1) : Move(-1, 0);
  else if (Actions::Pressed(Action::NavigateRight)) slider ? nudge(1) : Move(1, 0);
  else if (Actions::Pressed(Action::NavigateNext)) Next(shift ? -1 : 1);
  else if (Actions::Pressed(Action::Confirm)) PressFocused();
  else if (Actions::Pressed(Action::Back)) Back();
}

}  // namespace hw
