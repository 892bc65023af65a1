#pragma once

namespace hw {

// Registers MeshRenderer, Camera, TrailRenderer, ParticleSystem and Light with the
// registry and installs the scene "settings" handler. Safe to call often.
void RegisterRenderTypes();

}  // namespace hw
