#pragma once
// Registers the UI component types for scene files and bindings. The app and
// tests call it once (static libraries drop static initialisers).
namespace hw {
void RegisterUiTypes();
}
