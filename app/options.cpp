#include "app/options.h"

#include <cstdlib>

#include "engine/input/scripted_input.h"

namespace hw::app {

const char* UsageText() {
  return "usage: hoopwing [--scene NAME] [--prefs PATH] [--content DIR] [--seed N]\n"
         "       hoopwing --headless --scene NAME [--frames N] [--dt SECONDS] [--input FILE]\n"
         "                [--trace FILE] [--watch \"Object/Path/Component.field\"]... [--prefs PATH]\n"
         "       hoopwing --screenshot FILE --frames N [--scene NAME] [--input FILE]\n"
         "       any run: [--net on|off]\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc || !*argv[i + 1]) {
        error = std::string(name) + " needs a value";  // an empty one would mean the default
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      const char* v = value("--scene");
      if (!v) return std::nullopt;
      o.scene = v;
    } else if (a == "--frames") {
      const char* v = value("--frames");
      if (!v) return std::nullopt;
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      if (!*v || *end || n < 0 || n > ScriptedInput::kMaxFrame) {
        error = "--frames needs a whole number of frames, got \"" + std::string(v) + "\"";
        return std::nullopt;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--dt") {
      const char* v = value("--dt");
      if (!v) return std::nullopt;
      char* end = nullptr;
      double d = std::strtod(v, &end);
      if (!*v || *end || !(d > 0.0) || d > 1.0) {
        error = "--dt needs seconds between 0 and 1, got \"" + std::string(v) + "\"";
        return std::nullopt;
      }
      o.dt = d;
    } else if (a == "--input") {
      const char* v = value("--input");
      if (!v) return std::nullopt;
      o.inputFile = v;
    } else if (a == "--trace") {
      const char* v = value("--trace");
      if (!v) return std::nullopt;
      o.traceFile = v;
    } else if (a == "--watch") {
      const char* v = value("--watch");
      if (!v) return std::nullopt;
      o.watches.push_back(v);
    } else if (a == "--prefs") {
      const char* v = value("--prefs");
      if (!v) return std::nullopt;
      o.prefsPath = v;
    } else if (a == "--content") {
      const char* v = value("--content");
      if (!v) return std::nullopt;
      o.contentDir = v;
    } else if (a == "--seed") {
      const char* v = value("--seed");
      if (!v) return std::nullopt;
      char* end = nullptr;
      unsigned long long n = std::strtoull(v, &end, 10);
      if (!*v || *end || *v == '-' || n > 0xFFFFFFFFull) {
        error = "--seed needs a whole number from 0 to 4294967295, got \"" + std::string(v) + "\"";
        return std::nullopt;
      }
      o.seed = static_cast<std::uint32_t>(n);
    } else if (a == "--screenshot") {
      const char* v = value("--screenshot");
      if (!v) return std::nullopt;
      o.screenshot = v;
    } else if (a == "--net") {
      const char* v = value("--net");
      if (!v) return std::nullopt;
      o.net = v;
      if (o.net != "on" && o.net != "off") {
        error = "--net needs on or off, got \"" + o.net + "\"";
        return std::nullopt;
      }
    } else {
      error = "unknown argument \"" + a + "\"";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace hw::app
