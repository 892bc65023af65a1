#include "app/windowed_runner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/replay_run.h"
#include "app/startup.h"
#include "engine/core/file_read.h"
#include "engine/core/file_write.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/frame_limiter.h"
#include "engine/platform/platform.h"
#include "engine/image/image.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/camera.h"
#include "engine/scene_render/render_pass.h"
#include "engine/ui/ui_render_pass.h"

namespace hw::app {
namespace {
double Now() { return Platform::Get().Now(); }
}  // namespace

WindowedRunner::WindowedRunner() = default;

// The world goes first (its meshes and textures free GL objects), then the
// renderer, then the window with the context.
WindowedRunner::~WindowedRunner() {
  startup_.reset();
  world_.reset();
  renderer_.reset();
  pump_.reset();
  window_.reset();
}

bool WindowedRunner::Open(const Options& given, bool hidden, std::string* error) {
  Options options = given;
  if (!options.replayFile.empty()) {
    replay_ = std::make_unique<replay::Replay>();
    if (!PrepareReplay(options, *replay_)) {
      if (error) *error = "the replay cannot be played";
      replayRefused_ = true;
      return false;
    }
  }
  WindowSettings ws;
  ws.hidden = hidden;
  ws.width = options.width;
  ws.height = options.height;
  ws.vsync = !hidden;
  std::string why;
  window_ = Window::Create(ws, &why);
  if (!window_) {
    if (error) *error = "cannot open a window (" + why + ")";
    windowFailed_ = true;
    return false;
  }
  // Without a display SDL quietly falls back to its off-screen driver; a window
  // nobody can see is no window, unless that driver was asked for.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  std::string driver = window_->VideoDriver() ? window_->VideoDriver() : "";
  if (!hidden && driver == "offscreen" && !(asked && std::string(asked) == "offscreen")) {
    if (error) *error = "cannot open a window: no display is available";
    windowFailed_ = true;
    window_.reset();
    return false;
  }
  renderer_ = Renderer::Create(&why);
  if (!renderer_) {
    if (error) *error = "cannot draw in the window (" + why + ")";
    return false;
  }
  pump_ = EventPump::Create(replay_ ? unread_ : Input::Live());
  limiter_ = std::make_unique<FrameLimiter>(Time::targetFrameRate());
  script_ = std::make_unique<ScriptedInput>();
  if (!options.inputFile.empty() && !script_->LoadFile(options.inputFile, why)) {
    if (error) *error = "input script refused: " + why;
    failureCode_ = OversizeRefusals() > 0 ? 2 : 1;
    return false;
  }

  world_ = std::make_unique<World>();
  startup_ = std::make_unique<Startup>();
  startup_->SetAfterStoreSync(afterStoreSync_);
  if (replay_) startup_->SetReplay(replay_.get());
  SyncScreenSize();
  // A hidden window is an off-screen run: no card waits there for a player.
  Options begin = options;
  if (hidden && begin.ads.empty()) begin.ads = Options::kUnwatchedAds;
  if (!startup_->Begin(begin)) {
    failureCode_ = startup_->FailureCode();
    if (error)
      *error = failureCode_ == 2 ? "a file given on the command line was refused (see the log)"
                                 : "the first scene could not be loaded (see the log)";
    return false;
  }
  started_ = true;
  // Window events and the script both feed the frame's input, after its edges are cleared.
  world_->AddHook(FrameStage::Input, [this] {
    WindowEvents ev = pump_->Pump();
    if (ev.quitRequested) quit_ = true;
    if (ev.resized) SyncScreenSize();
    script_->Apply(frame_, Input::Live());
  });
  RenderPass::Install(*world_, renderer_.get());
  UiRenderPass::Install(*world_, window_.get(), renderer_.get());
  return true;
}

int WindowedRunner::FrameTarget() const {
  const int setting = Time::frameRateSetting();
  // A host paces at the display's rate already; its rate is not known here.
  if (hostPaced_ && setting == kFrameRateDisplay) return -1;
  return ChooseFrameRate(Time::targetFrameRate(), setting, refreshRate_);
}

void WindowedRunner::SyncScreenSize() {
  refreshRate_ = window_->RefreshRate();
  int w = window_->DrawableWidth(), h = window_->DrawableHeight();
  Camera::SetScreenSize(w, h);
  renderer_->SetScreenSize(w, h);
  pump_->SetWindowMetrics(window_->Width(), window_->Height(), window_->PixelScale());
}

bool WindowedRunner::RunOneFrame() {
  if (quit_) return false;
  if (pump_->Minimised() && !hostPaced_) {
    // Nothing is drawn and no game time passes; wait for the window to come back.
    WindowEvents ev = pump_->Pump();
    if (ev.quitRequested) quit_ = true;
    if (ev.resized) SyncScreenSize();
    Platform::Get().Sleep(0.05);
    lastFrameTime_ = -1.0;
    return !quit_;
  }
  limiter_->SetTarget(FrameTarget());
  if (!hostPaced_) {
    limiter_->Wait();
  } else if (!std::exchange(runNextNow_, false) && !limiter_->TakeSlot(Now())) {
    // The host calls faster than the target (a browser on a 120 Hz display): this
    // call runs no frame, and the next frame's time spans both.
    return !quit_;
  }
  double now = Now();
  const double interval = lastFrameTime_ < 0.0 ? -1.0 : now - lastFrameTime_;
  // On the replay file's frame-time grid (a quarter of a millisecond, the rounding
  // carried to the next frame): a recording of the run stays small.
  float dt = replay::SnapFrameTime(interval < 0.0 ? 1.0 / 60.0 : interval, frameCarry_);
  lastFrameTime_ = now;
  if (replay_) {
    // A replay's frames take the times they were recorded with, and it ends with them.
    if (static_cast<std::size_t>(frame_) >= replay_->frameTimes.size()) return false;
    dt = replay_->frameTimes[static_cast<std::size_t>(frame_)];
  }
  world_->RunFrame(dt);
  ++frame_;
  window_->SwapBuffers();
  AdaptRenderScale(Now() - now, interval);
  if (interval > 0.0 && frameTimes_.size() < frameTimes_.capacity())
    frameTimes_.push_back(static_cast<float>(interval));
  return !quit_;
}

void WindowedRunner::AdaptRenderScale(double busy, double interval) {
  const int target = limiter_->Target();
  const double budget = target > 0 ? 1.0 / target : refreshRate_ > 0 ? 1.0 / refreshRate_ : 1.0 / 60.0;
  // A host that paces frames itself shows a long frame in the time between calls.
  double cost = busy;
  if (hostPaced_ && interval > 1.25 * budget) cost = std::max(cost, interval);
  if (!scale_.AddFrame(cost, budget)) return;
  renderer_->SetRenderScale(scale_.Scale());
  Log::Format(LogLevel::Info, "[Render] render scale %.3f (frames %s)", static_cast<double>(scale_.Scale()),
              renderer_->RenderScale() < previousScale_ ? "ran long" : "have room");
  previousScale_ = renderer_->RenderScale();
}

float WindowedRunner::RenderScale() const { return renderer_ ? renderer_->RenderScale() : 1.0f; }
void WindowedRunner::SetRenderScale(float scale) {
  if (renderer_) renderer_->SetRenderScale(scale);
}

void WindowedRunner::RecordFrameTimes(int frames) {
  frameTimes_.clear();
  frameTimes_.reserve(static_cast<std::size_t>(std::max(frames, 0)));
}

std::string WindowedRunner::FrameTimeSummary() {
  if (frameTimes_.empty()) return "frame times: no frames";
  std::vector<float>& t = frameTimes_;
  auto at = [&t](double q) {
    auto k = static_cast<std::ptrdiff_t>(q * static_cast<double>(t.size() - 1));
    std::nth_element(t.begin(), t.begin() + k, t.end());
    return static_cast<double>(t[static_cast<std::size_t>(k)]) * 1000.0;
  };
  double sum = 0;
  for (float v : t) sum += v;
  const double p50 = at(0.50), p99 = at(0.99), worst = at(1.0);
  char line[200];
  std::snprintf(line, sizeof line,
                "frame times: %zu frames over %.1f s (%.1f fps), p50 %.2f ms, p99 %.2f ms, worst %.2f ms", t.size(),
                sum, static_cast<double>(t.size()) / sum, p50, p99, worst);
  return line;
}

void WindowedRunner::RunFixedFrame(float dt, bool present) {
  world_->RunFrame(dt);
  ++frame_;
  // Unfinished frames pile up in the driver: a long screenshot run grew by
  // hundreds of megabytes. The off-screen surface's swap does not finish them.
  if (present) {
    window_->SwapBuffers();
    renderer_->FinishFrame();
  }
}

bool WindowedRunner::WriteScreenshot(const std::string& path, std::string* error) {
  Image img = renderer_->ReadPixels();
  if (img.Empty()) {
    if (error) *error = "nothing was drawn";
    return false;
  }
  return WritePng(path, img, error);
}

int WindowedRunner::Close() { return started_ ? startup_->End() : 1; }

int RunWindowed(const Options& options) {
  WindowedRunner runner;
  std::string error;
  if (!runner.Open(options, false, &error)) {
    if (runner.replayRefused()) return 2;  // the reason is already said
    if (runner.windowFailed())
      std::fprintf(stderr, "hoopwing: %s.\nUse --headless, or --screenshot FILE --frames N to render off-screen.\n",
                   error.c_str());
    else
      std::fprintf(stderr, "hoopwing: %s\n", error.c_str());
    runner.Close();
    return runner.FailureCode();
  }
  // --frames N stops after N frames; --time-frames prints their times at the end.
  if (options.timeFrames) runner.RecordFrameTimes(options.frames > 0 ? options.frames : 1 << 20);
  while (runner.RunOneFrame() && (options.frames <= 0 || runner.FramesRun() < options.frames)) {
  }
  if (options.timeFrames) std::printf("%s\n", runner.FrameTimeSummary().c_str());
  return runner.Close();
}

int RunScreenshot(const Options& options) {
#if !defined(__EMSCRIPTEN__)  // a page draws into its canvas and reads that back
  // Off-screen on purpose, whatever display the shell has.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
#endif
  // The picture's path is checked before any frame runs: a folder, FIFO,
  // device or link there is refused and left as it is.
  std::string error;
  if (!OutputPathUsable(options.screenshot, &error)) {
    std::fprintf(stderr, "hoopwing: cannot write the screenshot: %s\n", error.c_str());
    return 2;
  }
  WindowedRunner runner;
  if (!runner.Open(options, true, &error)) {
    std::fprintf(stderr, "hoopwing: %s\n", error.c_str());
    runner.Close();
    return runner.FailureCode();
  }
  int frames = options.frames < 0 ? 60 : options.frames;
  if (frames < 1) frames = 1;  // something must be drawn to be written
  for (int i = 0; i < frames; ++i) {
    runner.RunFixedFrame(static_cast<float>(options.dt), i + 1 < frames);
    if (runner.QuitRequested()) {
      // Stopped from outside (SIGINT, SIGTERM): the run ends as any run does,
      // its saved progress flushed; no picture of a frame it did not reach.
      Log::Warning("Screenshot run stopped after frame " + std::to_string(i) + " of " + std::to_string(frames) +
                   " (asked to quit); no picture written");
      runner.Close();
      return 1;
    }
  }
  if (!runner.WriteScreenshot(options.screenshot, &error)) {
    std::fprintf(stderr, "hoopwing: cannot write the screenshot %s: %s\n", options.screenshot.c_str(), error.c_str());
    runner.Close();
    return 1;
  }
  Log::Info("Screenshot written to " + options.screenshot);
  return runner.Close();
}

}  // namespace hw::app
