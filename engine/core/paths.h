#pragma once
// Where content lives. The source content folder holds scenes, templates and
// text; the generated one (in the build tree) holds what tools make at build
// time (sounds, music). FindContent looks in both, source first.
#include <string>
#include <string_view>

namespace hw {

class Paths {
 public:
  static const std::string& ContentDir();
  static const std::string& GeneratedContentDir();
  static void SetContentDir(std::string dir);
  static void SetGeneratedContentDir(std::string dir);
  // Full path of a content file ("scenes/FlightTest.json"), or empty when absent.
  // Only plain relative paths are looked up (see IsSafeRelative), and a file that
  // is a link leading out of its content folder is refused with a warning: content
  // comes from modders and downloads, and must not reach the rest of the disk.
  static std::string FindContent(std::string_view relative);
  // True for a non-empty relative path with no root and no ".." part.
  static bool IsSafeRelative(std::string_view relative);
  // The user's data folder for the game ($XDG_DATA_HOME/hoopwing or ~/.local/share/hoopwing).
  static std::string UserDataDir();
};

}  // namespace hw
