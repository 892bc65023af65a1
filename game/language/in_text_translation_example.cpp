/*
 * Looks the word up once, in Start, so this component does not rewrite the label after a later
 * language switch.
 */
#include "game/language/in_text_translation_example.h"

#include "engine/l10n/localization.h"
#include "game/core/word_ids.h"

namespace hw {

void inTextTranslationExample::Start() {
  if (Text* label = text.Get())
    label->text = std::string(l10n::Localization::Global().Text(static_cast<int>(WordIDs::Test_ID)));
}

}  // namespace hw
