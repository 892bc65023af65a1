/*
 * Builds the text from uname on each call unless an override is stored; the override lives in a
 * function-local static, so it exists before its first use.
 */
#include "engine/net/os_description.h"

#include <sys/utsname.h>

namespace hw {

namespace {

std::string& Override() {
  static std::string text;
  return text;
}

}  // namespace

std::string OperatingSystemDescription() {
  if (!Override().empty()) return Override();
  utsname u{};
  if (uname(&u) != 0) return "Unknown";
  return std::string(u.sysname) + " " + u.release + " " + u.version + " " + u.machine;
}

void OverrideOperatingSystemDescription(std::string description) { Override() = std::move(description); }

}  // namespace hw
