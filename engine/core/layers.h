#pragma once
// Layer names and numbers (0..31). The built-in ones are fixed; the game's own
// layers ("Obstacle" and friends) are declared here too so every scene agrees.
#include <string>
#include <string_view>

namespace hw {

class Layers {
 public:
  // -1 when the name is unknown.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // Declares a layer name at the first free number from 8 up (or returns the existing one).
  static int Define(std::string_view name);
  // A mask with the bits of the named layers.
  static unsigned GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace hw
