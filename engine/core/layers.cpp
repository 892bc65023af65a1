/*
 * Maps layer names to bit numbers and back through one 32-entry table shared by the whole process,
 * where an empty string marks a free number.
 */
#include "engine/core/layers.h"

#include <array>

namespace hw {
namespace {

std::array<std::string, 32>& Table() {
  static std::array<std::string, 32> t = [] {
    std::array<std::string, 32> a{};
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    a[8] = "Obstacle";
    a[9] = "Player";
    a[10] = "Ring";
    a[11] = "Coin";
    a[12] = "Environment";
    a[13] = "Preview";
    return a;
  }();
  return t;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  auto& t = Table();
  for (int i = 0; i < 32; ++i)
    if (!t[i].empty() && t[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Table()[layer];
}

int Layers::Define(std::string_view name) {
  int existing = NameToLayer(name);
  if (existing >= 0) return existing;
  auto& t = Table();
  // Numbers 3, 6 and 7 are unnamed too, but starting at 8 leaves them alone; with 8 to 13 built
  // in, the first new name gets 14.
  for (int i = 8; i < 32; ++i)
    if (t[i].empty()) {
      t[i] = std::string(name);
      return i;
    }
  return -1;
}

unsigned Layers::GetMask(std::initializer_list<std::string_view> names) {
  unsigned m = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    // An unknown name yields -1, which must not reach the shift; "Water" and "UI" together give
    // 0x30.
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

}  // namespace hw
