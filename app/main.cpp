#include <cstdio>

#include "app/headless_runner.h"
#include "app/options.h"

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
  if (!options->headless) {
    // The window comes with the renderer; until then every run is headless.
    std::fprintf(stderr, "hoopwing: no window yet in this build; running headless\n");
  }
  return hw::app::RunHeadless(*options);
}
