/*
 * Turns a text script into a list of frame-stamped events and plays them into an InputState as
 * frames go by. LoadFile passes a file's text to Parse, which rewinds playback, checks the script
 * line by line and sorts the result by frame. Apply then walks that list with the cursor next_, so
 * parsing has to come first, and parsing again starts playback over. A failed Parse leaves no
 * events, whereas a file that LoadFile cannot open leaves the earlier script in place.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hw {

bool ScriptedInput::LoadFile(const std::string& path, std::string& error) {
  std::error_code ec;
  // On Linux a folder can be opened like a file, with the failure showing up at the first read.
  // The ec overload does not throw, so a missing path simply goes on to the open below.
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": is a folder, not an input script";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be opened";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  return Parse(ss.str(), path, error);
}

bool ScriptedInput::Parse(const std::string& text, const std::string& label, std::string& error) {
  events_.clear();
  next_ = 0;
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    error = label + ":" + std::to_string(lineNo) + ": " + why;
    events_.clear();
    return false;
  };
  while (std::getline(lines, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string frameText, action;
    if (!(in >> frameText)) continue;  // blank
    Event e;
    try {
      size_t used = 0;
      // stoi stops at the first non-digit, so "12x" gives 12 with used == 2 of 3 characters and is
      // refused. Its own exceptions, for no digits or overflow, end in the same message.
      e.frame = std::stoi(frameText, &used);
      if (used != frameText.size() || e.frame < 0) throw std::invalid_argument("frame");
    } catch (...) {
      return fail("expected a frame number, got \"" + frameText + "\"");
    }
    // click also uses the next frame; both must stay within a run's frame cap.
    if (e.frame >= kMaxFrame) return fail("frame " + frameText + " is past the last frame a run can have (" + std::to_string(kMaxFrame - 1) + ")");
    if (!(in >> action)) return fail("missing action after the frame number");
    auto readXY = [&](float& x, float& y) { return static_cast<bool>(in >> x >> y); };
    if (action == "down" || action == "up") {
      std::string rest;
      std::getline(in, rest);
      // Takes the rest of the line, so a key name may contain spaces. If it is all blanks, both
      // erases accept npos and leave an empty string.
      rest.erase(0, rest.find_first_not_of(" \t"));
      rest.erase(rest.find_last_not_of(" \t\r") + 1);
      e.key = KeyFromName(rest);
      if (e.key == KeyCode::None) return fail("unknown key \"" + rest + "\"");
      e.kind = action == "down" ? Kind::KeyDown : Kind::KeyUp;
      events_.push_back(e);
    } else if (action == "press" || action == "release" || action == "click") {
      if (!readXY(e.x, e.y)) return fail(action + " needs X Y");
      if (action == "click") {
        e.kind = Kind::Press;
        events_.push_back(e);
        e.kind = Kind::Release;
        e.frame += 1;
        events_.push_back(e);
      } else {
        e.kind = action == "press" ? Kind::Press : Kind::Release;
        events_.push_back(e);
      }
    } else if (action == "touch-down" || action == "touch-up") {
      long long id = 0;
      if (!(in >> id) || !readXY(e.x, e.y)) return fail(action + " needs ID X Y");
      e.touchId = id;
      e.kind = action == "touch-down" ? Kind::TouchDown : Kind::TouchUp;
      events_.push_back(e);
    } else if (action == "focus-lost" || action == "focus-gained") {
      e.kind = action == "focus-lost" ? Kind::FocusLost : Kind::FocusGained;
      events_.push_back(e);
    } else {
      return fail("unknown action \"" + action + "\"");
    }
    std::string extra;
    if (action != "down" && action != "up" && (in >> extra)) return fail("unexpected \"" + extra + "\" at the end");
  }
  // Needed even for scripts written in order: "10 click 1 2" followed by "10 down Space" is stored
  // as frames 10, 11, 10. Stability keeps the press ahead of the key.
  std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return true;
}

void ScriptedInput::Apply(int frame, InputState& s) {
  // Using <= catches up on events of skipped frames. The cursor never moves back here, so an event
  // is delivered once.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Kind::KeyDown: s.KeyDown(e.key); break;
      case Kind::KeyUp: s.KeyUp(e.key); break;
      case Kind::Press: s.PointerDown(e.x, e.y); break;
      case Kind::Release: s.PointerUp(e.x, e.y); break;
      case Kind::TouchDown: s.TouchDown(e.touchId, e.x, e.y); break;
      case Kind::TouchUp: s.TouchUp(e.touchId, e.x, e.y); break;
      case Kind::FocusLost: s.ReleaseAll(); s.FocusLost(); break;
      case Kind::FocusGained: s.FocusGained(); break;
    }
  }
}

}  // namespace hw
