#pragma once
// Runs the game in a window: real frame time, input from the window, vsync, and
// the frame limiter holding the target frame rate (the player's frame-rate
// setting, else the scene's target), vsync or not. Also the off-screen screenshot
// run. Time comes from the installed platform's clock.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/input/input.h"
#include "engine/render/render_scale.h"
#include "engine/replay/replay.h"

namespace hw {
class EventPump;
class FrameLimiter;
class Renderer;
class ScriptedInput;
class Window;
class World;
}  // namespace hw

namespace hw::app {

class Startup;

class WindowedRunner {
 public:
  WindowedRunner();
  ~WindowedRunner();
  WindowedRunner(const WindowedRunner&) = delete;
  WindowedRunner& operator=(const WindowedRunner&) = delete;

  // Opens the window (hidden for off-screen runs), the renderer and the first scene.
  // False, with the reason in *error, when any of them cannot be had.
  bool Open(const Options& options, bool hidden, std::string* error);
  // One frame: events, the world's frame, the swap. While the window is minimised no
  // game time passes. False once the window was closed.
  bool RunOneFrame();
  // A host that paces frames itself (the browser's frame callback): no frame
  // limiter and no waiting while minimised.
  void SetHostPaced(bool on) { hostPaced_ = on; }
  // After a pause the host imposed (a hidden page), the next frame starts the
  // clock again instead of counting the pause as frame time.
  void RestartFrameClock() { lastFrameTime_ = -1.0; }
  // The next call runs a frame whatever the frame rate's target says (a host that
  // must have one now, such as a page being hidden).
  void RunNextFrameNow() { runNextNow_ = true; }
  // The window's size or pixel scale changed outside the event pump.
  void ScreenSizeChanged() { SyncScreenSize(); }
  // Passed to the start-up: called after each finished sync of the preference store.
  void SetAfterStoreSync(std::function<void()> fn) { afterStoreSync_ = std::move(fn); }
  // The same with a fixed frame time (screenshots; scripted input applies per frame).
  // present: finish the frame by swapping, as every shown frame is. The last frame
  // of a screenshot is read back first, so it is run without.
  void RunFixedFrame(float dt, bool present = true);
  // The last frame as drawn (top row first).
  bool WriteScreenshot(const std::string& path, std::string* error);
  // Keeps the time of each frame run by RunOneFrame (room for `frames`), and the
  // line that sums them up: median, 99th percentile and worst.
  void RecordFrameTimes(int frames);
  std::string FrameTimeSummary();
  // The adaptive render scale in use (see engine/render/render_scale.h), and a
  // fixed one for runs that measure (RunFixedFrame never adapts it).
  float RenderScale() const;
  void SetRenderScale(float scale);
  // Flushes and returns the exit code.
  int Close();

  World* world() const { return world_.get(); }
  // Frames run so far (a host-paced call the target skips runs none).
  int FramesRun() const { return frame_; }
  // True when Open failed for want of a window (rather than the scene or the script).
  bool windowFailed() const { return windowFailed_; }
  // A quit came in (the window closed, or SIGINT/SIGTERM, which SDL turns into one).
  bool QuitRequested() const { return quit_; }
  // The exit code when Open failed (2: a file on the command line was refused).
  int FailureCode() const { return failureCode_; }
  // True when Open refused the --replay file (exit code 2).
  bool replayRefused() const { return replayRefused_; }
  Window* window() const { return window_.get(); }

 private:
  void SyncScreenSize();
  // Feeds the frame's cost to the render scale governor and applies its choice.
  void AdaptRenderScale(double busySeconds, double intervalSeconds);
  // The frame rate to hold now: the player's setting, else the scene's target.
  int FrameTarget() const;

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<EventPump> pump_;
  std::unique_ptr<FrameLimiter> limiter_;
  std::unique_ptr<ScriptedInput> script_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Startup> startup_;
  // --replay: the run played, frame by frame at its own frame times; the player's
  // own input goes to a state nobody reads (closing the window still quits).
  std::unique_ptr<replay::Replay> replay_;
  InputState unread_;
  bool replayRefused_ = false;
  int frame_ = 0;
  bool quit_ = false;
  bool windowFailed_ = false;
  bool started_ = false;
  int failureCode_ = 1;
  bool hostPaced_ = false;
  std::function<void()> afterStoreSync_;
  double lastFrameTime_ = -1.0;
  double frameCarry_ = 0.0;  // what the frame-time grid rounded away so far
  bool runNextNow_ = false;
  int refreshRate_ = 0;  // of the window's display, 0 when unknown
  RenderScaleGovernor scale_;
  float previousScale_ = 1.0f;
  std::vector<float> frameTimes_;  // seconds, when recorded
};

// `./play`: until the window is closed. Exit code 0, or 1 when no window can be opened.
int RunWindowed(const Options& options);
// --screenshot FILE --frames N: N frames of options.dt off-screen, then the PNG.
int RunScreenshot(const Options& options);

}  // namespace hw::app
