#pragma once
// The flight test course (which level 1 of the level scene follows too): after the
// press at frames 5-7 that starts the craft, these holds and releases of Space,
// from frame 100, pass every ring and reach the finish. Shared by the level tests
// and the benchmarks that fly a whole run.
#include <string>
#include <utility>
#include <vector>

namespace hw::test {

// (hold frames, release frames), one pair per wave of the course.
inline const std::vector<std::pair<int, int>>& FlightCoursePattern() {
  static const std::vector<std::pair<int, int>> pattern = {
      {40, 26}, {40, 26}, {40, 30}, {30, 40}, {26, 40}, {26, 40}, {36, 36}, {40, 28}, {40, 28}, {30, 40},
      {26, 44}, {36, 36}, {36, 36}, {36, 36}, {36, 36}, {36, 36}, {36, 36}, {36, 36}, {36, 36}, {36, 36}};
  return pattern;
}

// The frames where Space goes down (even entries) and up (odd ones), starting press included.
inline std::vector<int> FlightCourseEdges() {
  std::vector<int> edges = {5, 7};
  int f = 100;
  for (auto [hold, release] : FlightCoursePattern()) {
    edges.push_back(f);
    edges.push_back(f + hold);
    f += hold + release;
  }
  return edges;
}

// The course as an input script. holdFrom >= 0: the flight leaves the course there
// and holds on (a climb into the high block); releaseAt >= 0 lets go again then.
inline std::string FlightCourseScript(int holdFrom = -1, int releaseAt = -1) {
  std::string s = "5 down Space\n7 up Space\n";
  int f = 100;
  for (auto [hold, release] : FlightCoursePattern()) {
    if (holdFrom >= 0 && f + hold >= holdFrom) break;
    s += std::to_string(f) + " down Space\n" + std::to_string(f + hold) + " up Space\n";
    f += hold + release;
  }
  if (holdFrom >= 0) s += std::to_string(holdFrom) + " down Space\n";
  if (releaseAt >= 0) s += std::to_string(releaseAt) + " up Space\n";
  return s;
}

}  // namespace hw::test
