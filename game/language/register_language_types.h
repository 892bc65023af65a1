#pragma once

namespace hw {

// Language selection by code, the language flags and the logos per language.
void RegisterLanguageTypes();

}  // namespace hw
