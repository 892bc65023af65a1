/*
 * Turns the command line into an Options value or a one-line reason for refusing it. ParseOptions
 * first rewrites the arguments so that each value is joined to its option, lets CLI11 sort them
 * into flags and lists of text, and then checks every list itself, converting numbers and calling
 * CheckAds and ParsePref for the values with a grammar of their own. Conflicts with --replay are
 * looked for last, when all options are known. The first refusal stops the work, so error
 * describes one problem.
 */
#include "app/options.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include <CLI/CLI.hpp>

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
    // 9 is the length of "scripted:"; what follows is the plan.
    if (ads::ScriptedPlan::Parse(v.substr(9), &why)) return true;
    error = "--ads scripted: " + why;
    return false;
  }
  error = "--ads needs house, none or scripted:PLAN, got \"" + v + "\"";
  return false;
}

// Parses KEY=VALUE against the key list; the reason in error when it is refused.
std::optional<Options::Pref> ParsePref(const std::string& v, std::string& error) {
  // Splits at the first '=', so the value may contain more of them. A key is required, which is
  // why an '=' at position 0 is refused.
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
  // strtol and strtof set errno on a range error but do not clear it on success, so an old ERANGE
  // would refuse a good number.
  errno = 0;
  if (*type == keys::KeyType::String) {
    // Any text is of the type; whether it names a key is the game's own reading.
    if (value.empty()) {
      error = "--pref: " + p.key + " holds a text, got nothing";
      return std::nullopt;
    }
    // isInt starts out true, so the text and float branches have to clear it for the reader to
    // pick the right field.
    p.isInt = false;
    p.isString = true;
    p.stringValue = value;
  } else if (*type == keys::KeyType::Int) {
    long n = std::strtol(text, &end, 10);
    // Empty text needs its own test: strtol stops at once on the terminating zero, which looks
    // like a full parse. "12x" stops at the x and is refused. The INT_MIN and INT_MAX tests matter
    // where long is wider than int.
    if (value.empty() || *end || errno == ERANGE || n < INT_MIN || n > INT_MAX) {
      error = "--pref: " + p.key + " holds a whole number, got \"" + value + "\"";
      return std::nullopt;
    }
    p.isInt = true;
    p.intValue = static_cast<int>(n);
  } else {
    float f = std::strtof(text, &end);
    // strtof reads "nan" and "inf" without a range error, so isfinite has to turn them away.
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
  // An explicit --ads wins. Otherwise headless and screenshot runs get the scripted package, as
  // nobody is there to close a card.
  return headless || !screenshot.empty() ? kUnwatchedAds : "house";
}

// Kept by hand: an option added in ParseOptions shows up here only when its text is added too.
const char* UsageText() {
  return "usage: hoopwing [--scene NAME] [--prefs PATH] [--content DIR] [--seed N] [--frames N] [--time-frames]\n"
         "       hoopwing --headless --scene NAME [--frames N] [--dt SECONDS] [--input FILE]\n"
         "                [--trace FILE] [--watch \"Object/Path/Component.field\"]... [--prefs PATH]\n"
         "                [--time-frames]\n"
         "       hoopwing --screenshot FILE --frames N [--scene NAME] [--input FILE]\n"
         "       hoopwing --replay FILE [--headless [--trace FILE] [--watch ...]]\n"
         "every mode: [--ads house|none|scripted:PLAN] [--pref KEY=VALUE]... [--dev] [--size WxH]\n"
         "            [--net on|off] [--autopilot (the craft of every play scene flies itself)]\n"
         "            [--record FILE (each run's recording is written to FILE too)]\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  CLI::App cli{"hoopwing"};
  cli.set_help_flag();  // --help and -h are ordinary flags here: main prints UsageText
  // Unknown words are collected instead of raising a CLI11 error, and are reported below in this
  // program's wording.
  cli.allow_extras(true);
  cli.add_flag("--headless", o.headless);
  cli.add_flag("--help,-h", o.help);
  cli.add_flag("--time-frames", o.timeFrames);
  cli.add_flag("--autopilot", o.autopilot);
  cli.add_flag("--dev", o.dev);
  // Options with a value, in the order their values are checked. The last of a
  // repeated option counts, except for those that collect every value.
  static constexpr const char* kValued[] = {"--scene", "--frames",  "--dt",     "--input",      "--trace", "--watch",
                                            "--prefs", "--content", "--seed",   "--screenshot", "--net",   "--size",
                                            "--ads",   "--pref",    "--replay", "--record"};
  std::vector<std::string> values[std::size(kValued)];
  for (std::size_t k = 0; k < std::size(kValued); ++k) {
    const std::string name = kValued[k];
    // A minimum of zero leaves a missing value to the check in valueOf, and refusing extra
    // arguments keeps an option from swallowing the words after it. TakeAll keeps repeats, so
    // "--frames x --frames 10" is still refused for the x although the last value counts.
    CLI::Option* opt = cli.add_option(name, values[k])->expected(0, 1)->allow_extra_args(false);
    opt->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  }
  // An option's value is the next argument, whatever it looks like (a size or a
  // seed given as "-1" is refused by its own check, naming the option): each
  // "--name value" pair reaches the parser as "--name=value". A bare "--" and a
  // flag given a value are unknown arguments, as any other word is.
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const bool valued = std::find(std::begin(kValued), std::end(kValued), a) != std::end(kValued);
    // "--seed -1" becomes "--seed=-1". A valued option that ends the command line has nothing to
    // join and goes on bare.
    if (valued && i + 1 < argc) {
      args.push_back(a + "=" + argv[++i]);
      continue;
    }
    const std::string name = a.substr(0, a.find('='));
    // Catches "--headless=1", while "--scene=Menu" passes because its name is in kValued.
    const bool flagWithValue = a.find('=') != std::string::npos &&
                               std::find(std::begin(kValued), std::end(kValued), name) == std::end(kValued);
    if (a == "--" || flagWithValue) {
      error = "unknown argument \"" + a + "\"";
      return std::nullopt;
    }
    args.push_back(a);
  }
  std::reverse(args.begin(), args.end());  // CLI11 takes a reversed list
  try {
    cli.parse(args);
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return std::nullopt;
  }
  if (!cli.remaining().empty()) {
    error = "unknown argument \"" + cli.remaining().front() + "\"";
    return std::nullopt;
  }
  auto valueOf = [&](std::size_t k, const std::string& v) -> bool {
    if (v.empty()) error = std::string(kValued[k]) + " needs a value";  // an empty one would mean the default
    return !v.empty();
  };
  // Values are checked in table order, not command-line order: with both --seed and --frames
  // wrong, --frames is the one reported. A new valued option needs an entry in kValued and a
  // branch here.
  for (std::size_t k = 0; k < std::size(kValued); ++k) {
    const std::string name = kValued[k];
    for (const std::string& v : values[k]) {
      if (!valueOf(k, v)) return std::nullopt;
      if (name == "--scene") {
        o.scene = v;
      } else if (name == "--frames") {
        char* end = nullptr;
        long n = std::strtol(v.c_str(), &end, 10);
        if (*end || n < 0 || n > ScriptedInput::kMaxFrame) {
          error = "--frames needs a whole number of frames, got \"" + v + "\"";
          return std::nullopt;
        }
        o.frames = static_cast<int>(n);
      } else if (name == "--dt") {
        char* end = nullptr;
        double d = std::strtod(v.c_str(), &end);
        // Written as !(d > 0.0) so that NaN, which fails every comparison, is refused along with
        // zero and negatives. Exactly 1 is accepted.
        if (*end || !(d > 0.0) || d > 1.0) {
          error = "--dt needs seconds between 0 and 1, got \"" + v + "\"";
          return std::nullopt;
        }
        o.dt = d;
      } else if (name == "--input") {
        o.inputFile = v;
      } else if (name == "--replay") {
        o.replayFile = v;
      } else if (name == "--record") {
        o.recordFile = v;
      } else if (name == "--trace") {
        o.traceFile = v;
      } else if (name == "--watch") {
        o.watches.push_back(v);
      } else if (name == "--prefs") {
        o.prefsPath = v;
      } else if (name == "--content") {
        o.contentDir = v;
      } else if (name == "--seed") {
        char* end = nullptr;
        unsigned long long n = std::strtoull(v.c_str(), &end, 10);
        // strtoull accepts a minus sign and wraps, so "-18446744073709551615" would come out as 1;
        // hence the look at the first character. Text too large for the type yields its maximum,
        // which the upper bound refuses.
        if (*end || v[0] == '-' || n > 0xFFFFFFFFull) {
          error = "--seed needs a whole number from 0 to 4294967295, got \"" + v + "\"";
          return std::nullopt;
        }
        o.seed = static_cast<std::uint32_t>(n);
      } else if (name == "--screenshot") {
        o.screenshot = v;
      } else if (name == "--net") {
        if (v != "on" && v != "off") {
          error = "--net needs on or off, got \"" + v + "\"";
          return std::nullopt;
        }
        o.net = v;
      } else if (name == "--size") {
        int w = 0, h = 0;
        char tail = 0;
        // The third conversion detects trailing text: "1280x720" fills two fields, "1280x720p"
        // three and "1280" one, and only two is accepted.
        if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
          error = "--size needs WIDTHxHEIGHT between 64 and 8192, got \"" + v + "\"";
          return std::nullopt;
        }
        o.width = w;
        o.height = h;
      } else if (name == "--ads") {
        if (!CheckAds(v, error)) return std::nullopt;
        o.ads = v;
      } else if (name == "--pref") {
        auto pref = ParsePref(v, error);
        if (!pref) return std::nullopt;
        o.prefs.push_back(*pref);
      }
    }
  }
  if (!o.replayFile.empty()) {
    // A replay brings its own scene, stored values, input and frame times.
    const char* clash = !o.inputFile.empty()    ? "--input"
                        : !o.prefs.empty()      ? "--pref"
                        : o.autopilot           ? "--autopilot"
                        : !o.scene.empty()      ? "--scene"
                        : !o.screenshot.empty() ? "--screenshot"
                                                : nullptr;
    if (clash) {
      error = std::string("--replay plays a recorded run as it was: it does not take ") + clash;
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace hw::app
