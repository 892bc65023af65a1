#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace hw {

UiSystem& UiSystem::Current() { return World::Get().Extension<UiSystem>(); }

UiSystem* UiSystem::Find() {
  World* w = World::Current();
  return w ? w->FindExtension<UiSystem>() : nullptr;
}

void UiSystem::SetScreenSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == screenWidth_ && height == screenHeight_) return;
  screenWidth_ = width;
  screenHeight_ = height;
  ++screenVersion_;
}

void UiSystem::AddCanvas(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::RemoveCanvas(Canvas* c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

const std::vector<Canvas*>& UiSystem::CanvasesInDrawOrder() {
  sorted_.clear();
  for (Canvas* c : canvases_)
    if (c->isRootCanvas()) sorted_.push_back(c);
  auto before = [](const Canvas* l, const Canvas* r) {
    bool lo = l->IsOverlay(), ro = r->IsOverlay();
    if (lo != ro) return !lo;  // camera canvases under overlays
    return l->sortingOrder < r->sortingOrder;
  };
  // A handful of canvases, asked for several times a frame: a stable insertion
  // sort, because std::stable_sort takes a heap buffer on every call.
  for (size_t i = 1; i < sorted_.size(); ++i)
    for (size_t j = i; j > 0 && before(sorted_[j], sorted_[j - 1]); --j) std::swap(sorted_[j], sorted_[j - 1]);
  return sorted_;
}

}  // namespace hw
