#pragma once
#include <string>

namespace hw {

// Where the preference store lives unless the command line says otherwise:
// $XDG_DATA_HOME/hoopwing/prefs.sqlite, else ~/.local/share/hoopwing/prefs.sqlite.
// Empty when neither variable nor a home folder is known.
std::string DefaultPrefsPath();

}  // namespace hw
