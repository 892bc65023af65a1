#pragma once
// What a backend keeps beside a mesh or texture (buffers, texture objects). The
// data classes own it and drop it with themselves; they never see its GL type.
#include <memory>

namespace hw {

class GpuResource {
 public:
  virtual ~GpuResource() = default;
};

}  // namespace hw
