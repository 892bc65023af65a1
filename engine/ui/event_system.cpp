/*
 * Turns mouse input into pointer calls on UI components. Update returns early when position,
 * buttons, graphic set and screen version give no reason to test again. Otherwise RaycastTop picks
 * the object, UpdateHover sends exits and enters, and down, drag, up and click follow in that
 * order. The press, click and drag targets are chosen at the press and kept until release, so
 * drags and the release reach them wherever the pointer has gone.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace hw {
namespace {

EventSystem* g_current = nullptr;

GameObject* ParentOf(GameObject* g) {
  Transform* p = g->transform()->parent();
  return p ? p->gameObject() : nullptr;
}

template <typename I>
I* HandlerOn(GameObject* g) {
  // The cast goes sideways from Component to an interface it does not inherit, so it must be a
  // dynamic_cast; it gives null for components without that interface.
  for (auto& c : g->components())
    if (auto* h = dynamic_cast<I*>(c.get()); h && c->enabled() && !c->IsDestroyRequested()) return h;
  return nullptr;
}

// The first object from `g` upwards with a handler of kind I.
template <typename I>
GameObject* FindHandlerUp(GameObject* g) {
  for (; g; g = ParentOf(g))
    if (HandlerOn<I>(g)) return g;
  return nullptr;
}

// Calls every enabled handler of kind I on the object; the list is copied first
// because a handler may add or remove components.
template <typename I, typename F>
void Send(GameObject* g, F&& call) {
  if (!g || g->IsDestroyRequested()) return;
  std::vector<I*> handlers;
  for (auto& c : g->components())
    if (auto* h = dynamic_cast<I*>(c.get()); h && c->enabled() && !c->IsDestroyRequested()) handlers.push_back(h);
  for (I* h : handlers) call(h);
}

// Fills the list deepest object first, ending at the root; a null object leaves it empty.
void Chain(GameObject* g, std::vector<GameObject*>& out) {
  out.clear();
  for (; g; g = ParentOf(g)) out.push_back(g);
}

}  // namespace

EventSystem* EventSystem::current() { return g_current; }

void EventSystem::OnEnable() {
  // The first system enabled stays current; a second one does not displace it.
  if (!g_current) g_current = this;
}

void EventSystem::OnDisable() {
  if (g_current == this) g_current = nullptr;
  hovered_ = nullptr;
  // Forgetting the targets keeps a press begun before disabling from ending as a click afterwards.
  pressTarget_ = clickTarget_ = dragTarget_ = nullptr;
}

Vec2 EventSystem::PointerScreenPosition() {
  Vec2 p = Input::MousePosition();
  const UiSystem* ui = UiSystem::Find();
  float h = ui ? static_cast<float>(ui->ScreenHeight()) : 720.0f;
  // With a height of 720, a mouse y of 100 becomes 620.
  return {p.x, h - p.y};
}

GameObject* EventSystem::RaycastTop(Vec2 screen) {
  UiSystem* ui = UiSystem::Find();
  if (!ui) return nullptr;
  const std::vector<Canvas*>& canvases = ui->CanvasesInDrawOrder();
  // Both loops walk back from the last drawn item. The decrement sits in the condition because
  // size_t cannot go below zero, and this form still visits index 0.
  for (size_t ci = canvases.size(); ci-- > 0;) {
    Canvas* c = canvases[ci];
    if (!c->PixelRect().Contains(screen)) continue;
    scratch_.clear();
    CollectGraphics(c, scratch_);
    for (size_t i = scratch_.size(); i-- > 0;) {
      const UiElement& e = scratch_[i];
      // A skipped graphic does not end the search, so whatever lies beneath it can still be hit.
      if (!e.graphic->raycastTarget || !e.group.blocksRaycasts) continue;
      if (e.graphic->Raycast(screen)) return e.graphic->gameObject();
    }
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject() { return RaycastTop(PointerScreenPosition()) != nullptr; }

void EventSystem::UpdateHover(GameObject* hit, PointerEventData& e) {
  GameObject* old = hovered_.Get();
  if (old == hit) return;
  Chain(old, oldChain_);
  Chain(hit, newChain_);
  // Objects under both the old and the new target keep their hover.
  auto shared = [](const std::vector<GameObject*>& v, GameObject* g) {
    return std::find(v.begin(), v.end(), g) != v.end();
  };
  // Stored before any handler runs, so a handler that asks for hoveredObject() gets the new
  // target.
  hovered_ = hit;
  e.pointerEnter = hit;
  // Exits run from the deepest object outwards and enters from the outermost inwards. Moving from
  // button A to button B in the same panel sends exit to A and enter to B, and nothing to the
  // panel.
  for (GameObject* g : oldChain_)
    if (!shared(newChain_, g)) Send<IPointerExitHandler>(g, [&](IPointerExitHandler* h) { h->OnPointerExit(e); });
  for (size_t i = newChain_.size(); i-- > 0;)
    if (!shared(oldChain_, newChain_[i]))
      Send<IPointerEnterHandler>(newChain_[i], [&](IPointerEnterHandler* h) { h->OnPointerEnter(e); });
}

void EventSystem::Update() {
  Vec2 pos = PointerScreenPosition();
  const UiSystem* ui = UiSystem::Find();
  const unsigned screen = ui ? ui->ScreenVersion() : 0;
  // A held button counts only while there is a drag target; hover then stays current even if the
  // pointer rests.
  const bool buttons =
      Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) || (Input::GetMouseButton(0) && dragTarget_);
  const bool still = hasLast_ && pos.x == lastPosition_.x && pos.y == lastPosition_.y;
  if (still && !buttons && seenGraphics_ == Graphic::SetVersion() && seenScreen_ == screen) return;
  // Recorded before handlers run, so a graphic they show or hide changes the version again and
  // forces a test next frame.
  seenGraphics_ = Graphic::SetVersion();
  seenScreen_ = screen;
  PointerEventData e;
  e.position = pos;
  // The first frame has no earlier position, so its delta is zero rather than a jump from the
  // origin.
  e.delta = hasLast_ ? pos - lastPosition_ : Vec2{};
  lastPosition_ = pos;
  hasLast_ = true;

  ++hitTestFrames_;
  GameObject* hit = RaycastTop(pos);
  UpdateHover(hit, e);
  e.pointerEnter = hit;

  if (Input::GetMouseButtonDown(0)) {
    pressPosition_ = pos;
    e.pressPosition = pos;
    GameObject* down = FindHandlerUp<IPointerDownHandler>(hit);
    clickTarget_ = FindHandlerUp<IPointerClickHandler>(hit);
    dragTarget_ = FindHandlerUp<IDragHandler>(hit);
    // Without a down handler the click target takes the press, so it still gets the up event.
    pressTarget_ = down ? down : clickTarget_.Get();
    e.pointerPress = pressTarget_.Get();
    Send<IPointerDownHandler>(down, [&](IPointerDownHandler* h) { h->OnPointerDown(e); });
  }
  e.pressPosition = pressPosition_;
  e.pointerPress = pressTarget_.Get();

  // The press frame never drags, and a resting pointer sends nothing.
  if (Input::GetMouseButton(0) && dragTarget_ && !Input::GetMouseButtonDown(0) && (e.delta.x != 0 || e.delta.y != 0)) {
    e.dragging = true;
    Send<IDragHandler>(dragTarget_.Get(), [&](IDragHandler* h) { h->OnDrag(e); });
  }

  if (Input::GetMouseButtonUp(0)) {
    Send<IPointerUpHandler>(pressTarget_.Get(), [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
    GameObject* click = clickTarget_.Get();
    // Compares handler objects, not the graphics hit: pressing a button's label and releasing on
    // its icon still clicks the button.
    if (click && FindHandlerUp<IPointerClickHandler>(hit) == click)
      Send<IPointerClickHandler>(click, [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
    pressTarget_ = clickTarget_ = dragTarget_ = nullptr;
  }
}

}  // namespace hw
