#pragma once
// The operating-system description string of the device, as a browser build
// reports its user agent: on desktop "<system> <release> <version> <machine>"
// from uname. Can be overridden (tests, and a browser build that learns its user
// agent at start-up).
#include <string>

namespace hw {

std::string OperatingSystemDescription();
// An empty text restores the system's own description.
void OverrideOperatingSystemDescription(std::string description);

}  // namespace hw
