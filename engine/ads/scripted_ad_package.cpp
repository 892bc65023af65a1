/*
 * Plays a fixed plan in place of advertisements, so the outcome depends only on the plan, the
 * clock and the frame times passed in. Parse turns text into a plan, Ready decides from it whether
 * a Show call may start, and Frame counts the covering time down until Finish runs the stored
 * callback. Initialise sets the moment from which the ready delay is measured.
 */
#include "engine/ads/scripted_ad_package.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/time.h"

namespace hw::ads {
namespace {

// Accepts 0 to 86400 and only when the whole text is a number: "2.5" passes, "2.5s" stops at the s
// and fails. *out is untouched on failure.
bool ParseSeconds(const std::string& text, float* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (*end || !std::isfinite(v) || v < 0.0 || v > 86400.0) return false;
  *out = static_cast<float>(v);
  return true;
}

// Stream output drops trailing zeros, so 0.5 gives "0.5" where std::to_string would give
// "0.500000".
std::string Number(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

// Words apply from left to right and a later one overrides an earlier: "fail,complete" completes.
// Empty text gives the default plan, but an empty word between two commas is an error.
std::optional<ScriptedPlan> ScriptedPlan::Parse(const std::string& text, std::string* error) {
  ScriptedPlan plan;
  std::stringstream in(text);
  std::string word;
  auto fail = [&](const std::string& why) -> std::optional<ScriptedPlan> {
    if (error) *error = why;
    return std::nullopt;
  };
  while (std::getline(in, word, ',')) {
    if (word == "ready") {
      plan.ready = true;
      plan.readyAfterSeconds = 0.0f;
    } else if (word == "not-ready") {
      plan.ready = false;
    } else if (word.rfind("ready-after=", 0) == 0) {
      if (!ParseSeconds(word.substr(12), &plan.readyAfterSeconds))
        return fail("ready-after needs seconds, got \"" + word.substr(12) + "\"");
      plan.ready = true;
    } else if (word == "complete") {
      plan.completes = true;
    } else if (word == "fail") {
      plan.completes = false;
    } else if (word.rfind("show=", 0) == 0) {
      if (!ParseSeconds(word.substr(5), &plan.showSeconds))
        return fail("show needs seconds, got \"" + word.substr(5) + "\"");
    } else {
      return fail("unknown word \"" + word +
                  "\" in the advertisement plan (ready, not-ready, ready-after=S, complete, fail, show=S)");
    }
  }
  return plan;
}

std::string ScriptedPlan::ToString() const {
  std::string s = !ready ? "not-ready" : readyAfterSeconds > 0.0f ? "ready-after=" + Number(readyAfterSeconds) : "ready";
  s += completes ? ",complete" : ",fail";
  s += ",show=" + Number(showSeconds);
  return s;
}

ScriptedAdPackage::ScriptedAdPackage(ScriptedPlan plan, std::function<double()> clock)
    : plan_(plan), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return Time::unscaledTimeAsDouble(); };
}

void ScriptedAdPackage::Initialise() {
  // Only the first call sets the start time; later calls are just counted, so they cannot push the
  // ready delay back.
  if (initialised_++ == 0) initialisedAt_ = clock_();
}

bool ScriptedAdPackage::Ready() const {
  if (!plan_.ready || covering_) return false;
  // The small tolerance absorbs rounding in the clock's subtraction.
  return clock_() - initialisedAt_ + 1e-9 >= plan_.readyAfterSeconds;
}

void ScriptedAdPackage::ShowInterstitial(std::function<void()> closed) {
  if (!Ready()) {
    if (closed) closed();
    return;
  }
  ++interstitials_;
  closed_ = std::move(closed);
  finished_ = nullptr;
  covering_ = true;
  remaining_ = plan_.showSeconds;
  // A show time of 0 ends here, so the callback runs before the Show call returns.
  if (remaining_ <= 0.0f) Finish();
}

void ScriptedAdPackage::ShowRewarded(std::function<void(bool completed)> finished) {
  if (!Ready()) {
    if (finished) finished(false);
    return;
  }
  ++rewarded_;
  finished_ = std::move(finished);
  closed_ = nullptr;
  covering_ = true;
  remaining_ = plan_.showSeconds;
  if (remaining_ <= 0.0f) Finish();
}

void ScriptedAdPackage::Frame(float realSeconds) {
  if (!covering_) return;
  remaining_ -= realSeconds;
  if (remaining_ <= 1e-6f) Finish();
}

void ScriptedAdPackage::Finish() {
  // The state is clear before the callback, which may ask for the next advertisement.
  covering_ = false;
  auto closed = std::move(closed_);
  auto finished = std::move(finished_);
  closed_ = nullptr;
  finished_ = nullptr;
  if (closed) closed();
  if (finished) finished(plan_.completes);
}

}  // namespace hw::ads
