/*
 * Runs the assist settings panel. A choice is written to the preferences and passed to Commit,
 * which saves it, puts it in force and redraws the panel from assist::Current, so the widgets hold
 * no settings of their own. Remapping a key spans several frames: CaptureKey starts the wait and
 * disables the menu navigator, Update looks for a press, and Assign or CancelCapture ends the wait
 * through EndCapture. Update then gives the navigator back on a later frame.
 */
#include "game/menu/assist_panel.h"

#include <string>

#include "engine/core/time.h"
#include "engine/l10n/localization.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/core/word_ids.h"
#include "game/menu/menu_navigation.h"
#include "game/ui/sound_cue_captions.h"

namespace hw {
namespace {

// An unset reference is skipped, and SetActive is called only on a real change.
void Mark(const Ref<GameObject>& g, bool on) {
  if (g && g->activeSelf() != on) g->SetActive(on);
}

// Marks beyond the N choices are switched off, and a value that equals no choice leaves every mark
// off.
template <std::size_t N>
void MarkChoice(const std::vector<Ref<GameObject>>& marks, const int (&choices)[N], int value) {
  for (std::size_t i = 0; i < marks.size(); ++i) Mark(marks[i], i < N && choices[i] == value);
}

std::string KeysShown(assist::KeyUse use, KeyCode remapped) {
  std::string out;
  for (KeyCode k : assist::KeysOf(use, remapped)) {
    if (!out.empty()) out += " / ";
    out += KeyName(k);
  }
  return out;
}

// Hold doubles as the fallback, so a value outside the enum still gets a word.
WordIDs ModeWord(assist::InputMode m) {
  switch (m) {
    case assist::InputMode::Toggle: return WordIDs::TOGGLEMODE;
    case assist::InputMode::AnyKey: return WordIDs::ANYKEYMODE;
    case assist::InputMode::Hold: break;
  }
  return WordIDs::HOLDMODE;
}

WordIDs UseWord(assist::KeyUse u) {
  switch (u) {
    case assist::KeyUse::Climb2: return WordIDs::USECLIMB2;
    case assist::KeyUse::Pause: return WordIDs::USEPAUSE;
    case assist::KeyUse::Climb1: break;
  }
  return WordIDs::USECLIMB1;
}

std::string Word(WordIDs id) { return std::string(l10n::Localization::Global().Text(static_cast<int>(id))); }

// "{0} IS ALREADY {1}" with the key and the use filled in.
std::string Fill(std::string pattern, const std::string& a, const std::string& b) {
  // Both tags are three characters long, hence the 3. Only the first occurrence of each is
  // replaced, and a pattern without a tag is left as it is.
  for (auto [tag, value] : {std::pair<const char*, const std::string*>{"{0}", &a}, {"{1}", &b}})
    if (auto at = pattern.find(tag); at != std::string::npos) pattern.replace(at, 3, *value);
  return pattern;
}

void ShowKeys(const Ref<Text>& label, assist::KeyUse use, KeyCode remapped) {
  if (!label) return;
  label->SetWordId(-1);
  label->text = KeysShown(use, remapped);
}

// The returned pointer may point into scratch, so the caller's string has to outlive its use.
const char* KeyPref(assist::KeyUse use, std::string& scratch) {
  if (use == assist::KeyUse::Pause) return keys::kAssistPauseKey;
  scratch = keys::AssistClimbKey(use == assist::KeyUse::Climb2 ? 2 : 1);
  return scratch.c_str();
}

}  // namespace

void AssistPanel::Start() { Refresh(); }

void AssistPanel::OnDisable() {
  // EndCapture only schedules the navigator's return for Update, which does not run on a disabled
  // component, so the next line gives it back at once.
  if (IsCapturing()) EndCapture();
  if (MenuNavigator* nav = navigator.Get(); nav && heldNavigatorUntil_ >= 0) nav->set_enabled(true);
  heldNavigatorUntil_ = -1;
}

void AssistPanel::Open() {
  if (returnTo) returnTo->SetActive(false);
  if (panel) panel->SetActive(true);
  SetMessage(-1);
  Refresh();
}

void AssistPanel::Close() {
  if (IsCapturing()) EndCapture();
  if (panel) panel->SetActive(false);
  if (returnTo) returnTo->SetActive(true);
  closedFrame_ = Time::frameCount();
}

bool AssistPanel::HoldsKeys() const {
  return (panel && panel->activeInHierarchy()) || closedFrame_ == Time::frameCount() || IsCapturing();
}

// Refresh comes last because it draws what Apply has just put in force. The message is cleared
// here, so a refusal must not go through Commit.
void AssistPanel::Commit() {
  SetMessage(-1);
  Prefs::Flush();
  assist::Apply(playScene);
  Refresh();
}

void AssistPanel::SetGameSpeed(int percent) {
  Prefs::SetInt(keys::kAssistGameSpeed, percent);
  Commit();
}

void AssistPanel::SetTextSize(int percent) {
  Prefs::SetInt(keys::kAssistTextSize, percent);
  Commit();
}

void AssistPanel::CycleInputMode(int player) {
  if (player != 1 && player != 2) return;
  // The remainder wraps the last mode round to the first: (2 + 1) % 3 = 0.
  const int next = (static_cast<int>(assist::Current().ModeOf(player)) + 1) % 3;
  Prefs::SetInt(keys::AssistInputMode(player), next);
  Commit();
}

void AssistPanel::Flip(const char* key, bool now) {
  Prefs::SetInt(key, now ? 0 : 1);
  Commit();
}
void AssistPanel::ToggleReduceMotion() { Flip(keys::kAssistReduceMotion, assist::Current().reduceMotion); }
void AssistPanel::ToggleReduceFlashing() { Flip(keys::kAssistReduceFlashing, assist::Current().reduceFlashing); }
void AssistPanel::ToggleHighContrast() { Flip(keys::kAssistHighContrast, assist::Current().highContrast); }
void AssistPanel::ToggleSoundCues() {
  // Flip ends in Commit, so assist::Current asked again below already holds the new state.
  Flip(keys::kAssistSoundCues, assist::Current().soundCuesShown);
  // Switched on in a paused run: the captions come at once, not at the next scene.
  if (playScene && assist::Current().soundCuesShown) SoundCueCaptions::AddTo();
}

void AssistPanel::DefaultKeys() {
  if (IsCapturing()) EndCapture();
  // The stored keys are deleted, not overwritten, so no default has to be repeated here.
  for (int p = 1; p <= 2; ++p) Prefs::DeleteKey(keys::AssistClimbKey(p));
  Prefs::DeleteKey(keys::kAssistPauseKey);
  Commit();
}

void AssistPanel::CaptureKey(int which) {
  if (which < 1 || which > assist::kKeyUseCount) return;
  if (IsCapturing()) EndCapture();
  // The buttons count from 1 and KeyUse from 0, so 3, the pause key, becomes 2.
  capturing_ = which - 1;
  captureStartFrame_ = Time::frameCount();
  if (MenuNavigator* nav = navigator.Get()) {
    nav->set_enabled(false);
    // Ending an earlier capture above may have scheduled the navigator's return; without this,
    // Update would enable it in the middle of the new wait.
    heldNavigatorUntil_ = -1;
  }
  Refresh();
  SetMessage(static_cast<int>(WordIDs::PRESSKEYHINT));
}

void AssistPanel::CancelCapture() {
  if (!IsCapturing()) return;
  EndCapture();
  SetMessage(-1);
  Refresh();
}

void AssistPanel::EndCapture() {
  capturing_ = -1;
  // The key that ended the wait went down this frame: the navigator would read it
  // as its own (Return pressing the focused button again), so it waits a frame.
  heldNavigatorUntil_ = Time::frameCount();
}

bool AssistPanel::Assign(KeyCode key) {
  if (!IsCapturing() || key == KeyCode::None) return false;
  const auto use = static_cast<assist::KeyUse>(capturing_);
  const assist::Settings& s = assist::Current();
  // The three keys as they would be after the change, so a clash is found before anything is
  // stored.
  KeyCode keys[assist::kKeyUseCount] = {s.climbKey[0], s.climbKey[1], s.pauseKey};
  keys[capturing_] = key;
  // Ended before either Refresh, so that the label shows its keys again and not the prompt.
  EndCapture();
  if (auto clash = assist::FindKeyClash(keys[0], keys[1], keys[2])) {
    // The clash names two uses and the message needs the one not being set. If pause is given the
    // key of Climb1, use is Pause and other is Climb1.
    const assist::KeyUse other = clash->first == use ? clash->second : clash->first;
    if (message) {
      message->SetWordId(-1);
      message->text = Fill(Word(WordIDs::KEYINUSE), KeyName(clash->key), Word(UseWord(other)));
    }
    // Refresh and not Commit: nothing was stored, and the message just written has to stay.
    Refresh();
    return false;
  }
  std::string scratch;
  Prefs::SetString(KeyPref(use, scratch), KeyName(key));
  Commit();
  return true;
}

void AssistPanel::Update() {
  // Strictly later than the frame noted, so the navigator never sees the press that ended the
  // wait.
  if (heldNavigatorUntil_ >= 0 && Time::frameCount() > heldNavigatorUntil_) {
    if (MenuNavigator* nav = navigator.Get()) nav->set_enabled(true);
    heldNavigatorUntil_ = -1;
  }
  // The press that started the capture may still read as down in this frame and would be taken as
  // the new key.
  if (!IsCapturing() || Time::frameCount() == captureStartFrame_) return;
  const InputState& in = Input::State();
  // Pointers and controllers climb as shipped whatever the keys are: their press
  // only ends the wait.
  if (in.GetMouseButtonDown(0)) {
    CancelCapture();
    return;
  }
  for (int k = static_cast<int>(KeyCode::JoystickButton0); k < static_cast<int>(KeyCode::Count); ++k)
    if (in.GetKeyDown(static_cast<KeyCode>(k))) {
      CancelCapture();
      return;
    }
  // Relies on the enum placing the controller buttons after the keys taken here. Counting starts
  // at 1 because Assign refuses KeyCode::None, and the scan stops at the first key found, so of
  // two pressed together the lower code wins.
  for (int k = 1; k < static_cast<int>(KeyCode::JoystickButton0); ++k) {
    const auto key = static_cast<KeyCode>(k);
    if (!in.GetKeyDown(key)) continue;
    if (key == KeyCode::Escape) CancelCapture();
    else Assign(key);
    return;
  }
}

// A negative id empties the line.
void AssistPanel::SetMessage(int wordId) {
  if (!message) return;
  if (wordId >= 0) {
    message->SetWordId(wordId);
  } else {
    message->SetWordId(-1);
    message->text.clear();
  }
}

void AssistPanel::Refresh() {
  const assist::Settings& s = assist::Current();
  MarkChoice(gameSpeedMarks, assist::kGameSpeedChoices, s.gameSpeedPercent);
  MarkChoice(textSizeMarks, assist::kTextSizeChoices, s.textSizePercent);
  for (std::size_t p = 0; p < inputModeLabels.size() && p < 2; ++p)
    if (Text* t = inputModeLabels[p].Get()) t->SetWordId(static_cast<int>(ModeWord(s.inputMode[p])));
  const KeyCode remapped[assist::kKeyUseCount] = {s.climbKey[0], s.climbKey[1], s.pauseKey};
  for (int u = 0; u < assist::kKeyUseCount; ++u) {
    // The expression makes a temporary Ref, which the const reference keeps alive for this pass. A
    // missing climb label gives an empty one and is skipped.
    const Ref<Text>& label =
        u == 2 ? pauseKeyLabel
               : (static_cast<std::size_t>(u) < climbKeyLabels.size() ? climbKeyLabels[u] : Ref<Text>());
    if (!label) continue;
    // The key being awaited shows the prompt in place of its current keys.
    if (u == capturing_) label->SetWordId(static_cast<int>(WordIDs::PRESSAKEY));
    else ShowKeys(label, static_cast<assist::KeyUse>(u), remapped[u]);
  }
  Mark(reduceMotionMark, s.reduceMotion);
  Mark(reduceFlashingMark, s.reduceFlashing);
  Mark(highContrastMark, s.highContrast);
  Mark(soundCuesMark, s.soundCuesShown);
}

}  // namespace hw
