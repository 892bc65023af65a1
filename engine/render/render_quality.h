#pragma once
// What the renderer spends on the picture, and the graphics quality levels that
// pick a set of it. Level 0 is the cheapest and already complete (the menu starts
// every visit there): FXAA, one shadow cascade with four filtered taps, HDR with a
// bloom at quarter size. Level 1 ("Medium") has MSAA x4, two cascades at 2048 with
// nine taps and a half-size bloom; level 2 ("High") MSAA x8 and shadows further out.
//
// The renderer never fails for a setting the context cannot do: MSAA falls back
// to FXAA when multisampled colour buffers are missing, the HDR buffer falls back
// to 8 bits per channel when float colour buffers are not renderable, and a
// setting asking for more samples than the driver has gets the driver's maximum.
#include <string>
#include <vector>

namespace hw {

enum class AntiAliasing { None, Fxaa, Msaa };

struct RenderQuality {
  // --- Edges
  AntiAliasing antiAliasing = AntiAliasing::Fxaa;
  int msaaSamples = 4;  // 2, 4 or 8; ignored unless antiAliasing is Msaa
  // --- Sun shadows
  bool shadows = true;
  int shadowMapSize = 1024;   // texels per side of one cascade
  int shadowCascades = 1;     // 1 or 2: the second covers the far stretch at lower density
  float shadowDistance = 40;  // world units in front of the camera that get shadows
  int shadowPcfTaps = 4;      // 1 (hardware 2x2 only), 4 or 9 filtered taps
  // --- Glow
  bool hdr = true;            // float colour buffer with a tone map to the screen
  bool bloom = true;
  int bloomDownscale = 4;     // bloom buffer is this many times smaller per side (2 or 4)
  int bloomBlurPasses = 1;    // separable blur passes at the bloom size
  // --- Sky
  bool skyClouds = true;

  // Nothing on: the plain forward draw straight to the target.
  static RenderQuality Off();
  bool operator==(const RenderQuality&) const = default;
};

// The quality levels, as the menu shows them (0 = "Low").
class QualitySettings {
 public:
  static int LevelCount();
  // The settings of a level; levels out of range are clamped to the nearest one.
  static RenderQuality Level(int level);
  static const std::vector<std::string>& Names();

  // The level in use, 0 when none was set. Setting a level replaces any custom settings.
  static int GetQualityLevel();
  static void SetQualityLevel(int level);
  // Settings that differ from every level (tests, benchmarks, a settings page);
  // GetQualityLevel() keeps reporting the last level set.
  static void SetCustom(const RenderQuality& quality);
  // What the renderer draws with now.
  static const RenderQuality& Current();
};

}  // namespace hw
