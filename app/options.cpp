#include "app/options.h"

#include <cstdio>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/ads/scripted_ad_package.h"
#include "game/core/pref_keys.h"
#include "engine/input/scripted_input.h"

namespace hw::app {
namespace {

// Checks a --ads value; the reason in error when it is refused.
bool CheckAds(const std::string& v, std::string& error) {
  if (v == "house" || v == "none") return true;
  if (v.rfind("scripted:", 0) == 0) {
    std::string why;
    if (ads::ScriptedPlan::Parse(v.substr(9), &why)) return true;
    error = "--ads scripted: " + why;
    return false;
  }
  error = "--ads needs house, none or scripted:PLAN, got \"" + v + "\"";
  return false;
}

// Parses KEY=VALUE against the key list; the reason in error when it is refused.
std::optional<Options::Pref> ParsePref(const std::string& v, std::string& error) {
  size_t eq = v.find('=');
  if (eq == std::string::npos || eq == 0) {
    error = "--pref needs KEY=VALUE, got \"" + v + "\"";
    return std::nullopt;
  }
  Options::Pref p;
  p.key = v.substr(0, eq);
  std::string value = v.substr(eq + 1);
  auto type = keys::TypeOfKey(p.key);
  if (!type) {
    error = "--pref: \"" + p.key + "\" is not a preference key of the game";
    return std::nullopt;
  }
  const char* text = value.c_str();
  char* end = nullptr;
  errno = 0;
  if (*type == keys::KeyType::String) {
    // Any text is of the type; whether it names a key is the game's own reading.
    if (value.empty()) {
      error = "--pref: " + p.key + " holds a text, got nothing";
      return std::nullopt;
    }
    p.isInt = false;
    p.isString = true;
    p.stringValue = value;
  } else if (*type == keys::KeyType::Int) {
    long n = std::strtol(text, &end, 10);
    if (value.empty() || *end || errno == ERANGE || n < INT_MIN || n > INT_MAX) {
      error = "--pref: " + p.key + " holds a whole number, got \"" + value + "\"";
      return std::nullopt;
    }
    p.isInt = true;
    p.intValue = static_cast<int>(n);
  } else {
    float f = std::strtof(text, &end);
    if (value.empty() || *end || errno == ERANGE || !std::isfinite(f)) {
      error = "--pref: " + p.key + " holds a number, got \"" + value + "\"";
      return std::nullopt;
    }
    p.isInt = false;
    p.floatValue = f;
  }
  return p;
}

}  // namespace

std::string Options::AdsChoice() const {
  if (!ads.empty()) return ads;
  return headless || !screenshot.empty() ? kUnwatchedAds : "house";
}

const char* UsageText() {
  return "usage: hoopwing [--scene NAME] [--prefs PATH] [--content DIR] [--seed N]\n"
         "       hoopwing --headless --scene NAME [--frames N] [--dt SECONDS] [--input FILE]\n"
         "                [--trace FILE] [--watch \"Object/Path/Component.field\"]... [--prefs PATH]\n"
         "                [--time-frames]\n"
         "       hoopwing --screenshot FILE --frames N [--scene NAME] [--input FILE]\n"
         "every mode: [--ads house|none|scripted:PLAN] [--pref KEY=VALUE]... [--dev] [--size WxH]\n"
         "            [--net on|off] [--autopilot (the craft of every play scene flies itself)]\n";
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
    } else if (a == "--time-frames") {
      o.timeFrames = true;
    } else if (a == "--autopilot") {
      o.autopilot = true;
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
    } else if (a == "--dev") {
      o.dev = true;
    } else if (a == "--size") {
      const char* v = value("--size");
      if (!v) return std::nullopt;
      int w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT between 64 and 8192, got \"" + std::string(v) + "\"";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--ads") {
      const char* v = value("--ads");
      if (!v) return std::nullopt;
      if (!CheckAds(v, error)) return std::nullopt;
      o.ads = v;
    } else if (a == "--pref") {
      const char* v = value("--pref");
      if (!v) return std::nullopt;
      auto pref = ParsePref(v, error);
      if (!pref) return std::nullopt;
      o.prefs.push_back(*pref);
    } else {
      error = "unknown argument \"" + a + "\"";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace hw::app
