/*
 * Parses the command line and hands over to one runner, whose result becomes the exit code; a
 * refused argument gives 2, help gives 0.
 */
#include <cstdio>

#include "app/headless_runner.h"
#include "app/options.h"
#include "app/windowed_runner.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = hw::app::ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "hoopwing: %s\n%s", error.c_str(), hw::app::UsageText());
    return 2;
  }
  if (options->help) {
    std::fputs(hw::app::UsageText(), stdout);
    return 0;
  }
  // Tested before headless, so a screenshot file wins when both are given.
  if (!options->screenshot.empty()) return hw::app::RunScreenshot(*options);
  if (options->headless && options->timeFrames) {
    hw::app::FrameLoopTime loop;
    const int code = hw::app::RunHeadless(*options, {}, &loop);
    std::printf("frame loop: %d frames in %.3f ms\n", loop.frames, loop.seconds * 1000.0);
    return code;
  }
  if (options->headless) return hw::app::RunHeadless(*options);
  return hw::app::RunWindowed(*options);
}
