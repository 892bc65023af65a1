#pragma once
// Sets the tweening library up once per process (capacities, safe mode, quiet
// logging) and stays across scene loads; later copies remove themselves.
#include "engine/core/component.h"

namespace hw {

class TweenBootstrap : public Component {
 public:
  static inline bool initialized = false;

  void Awake() override;
};

}  // namespace hw
