#pragma once
// The flag pictures of the language icon (SetLanguage), drawn in code and
// reachable by name: "flag/en", "flag/tr", "flag/ru", "flag/ar", "flag/es",
// "flag/de", "flag/pt". Plain stripes and a few shapes, 60 x 40 pixels.
namespace hw {

void RegisterLanguageFlags();

}  // namespace hw
