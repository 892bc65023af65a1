#pragma once
// The chosen language, kept in a one-line file of its own (the ISO code,
// e.g. "tr") next to the game's preference store, apart from its keys.
#include <filesystem>
#include <optional>

namespace hw::l10n {

// The user's data folder for the game: $HOOPWING_DATA_DIR, else
// $XDG_DATA_HOME/hoopwing, else $HOME/.local/share/hoopwing, else "." .
std::filesystem::path DefaultUserDataDir();

// Reads the language number stored in the file. A missing file gives nullopt
// quietly; an unreadable or unknown content gives nullopt and a warning that
// names the file (the file itself is left alone).
std::optional<int> ReadLanguageFile(const std::filesystem::path& file);

// Writes atomically: a temporary file in the same folder, flushed, then renamed
// over the old one, so a crash leaves either the old or the new language.
// Creates the folder when needed. Logs and returns false on failure.
bool WriteLanguageFile(const std::filesystem::path& file, int language);

}  // namespace hw::l10n
