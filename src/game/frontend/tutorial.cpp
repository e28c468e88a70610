/*
 * Shows hints and prompts, and remembers in the settings store which hints were done.
 * TutorialManager walks a row of buttons in order with one stored key per step, while ShowTutorial
 * handles a single hint under its own name; for both, a stored 0 means not done yet. The other
 * components hide a hint on a press, show a prompt, or turn texts into capitals.
 */
#include "game/frontend/tutorial.h"

#include <cwctype>

#include "platform/store/settings_store.h"
#include "platform/ui/utf8.h"

namespace rubble {
namespace {

SettingsStore& Store() { return SettingsStore::Current(); }

void SetShown(const Handle<SceneObject>& o, bool on) {
  if (SceneObject* s = o.Get()) s->SetActive(on);
}

// Encodes one code point in one to four bytes: U+00C9 takes the second branch and gives C3 89.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

void TutorialManager::OnStart() {
  for (const auto& h : tutorialButtons) SetShown(h, false);
  if (Store().GetInt(Key(count)) == 0 && !tutorialButtons.empty()) SetShown(tutorialButtons[0], true);
}

void TutorialManager::tutorialClicked(int no) {
  // Only the current step counts, and only once; a press that is repeated or out of order changes
  // nothing.
  if (no != count || Store().GetInt(Key(no)) != 0) return;
  // From here on, no is the finished step and count the next. With three buttons, step 0 hides
  // button 0, stores its key and shows button 1; step 2 makes count 3, so none follows.
  ++count;
  if (no >= 0 && no < static_cast<int>(tutorialButtons.size())) SetShown(tutorialButtons[static_cast<std::size_t>(no)], false);
  Store().SetInt(Key(no), 1);
  if (count < static_cast<int>(tutorialButtons.size())) SetShown(tutorialButtons[static_cast<std::size_t>(count)], true);
}

void ShowTutorial::OnStart() {
  value = Store().GetInt(TutorialName);
  SetShown(Tutorial, value == 0);
}

void ShowTutorial::TutorialClicked() {
  if (value != 0) return;
  value = 1;
  Store().SetInt(TutorialName, 1);
  SetShown(Tutorial, false);
}

void tutorial::OnPointerDown(const PointerEventData&) { SetShown(Tutorial, false); }

void PromptTextUI::OnStart() {
  if (Text* t = promptText.Get()) t->Object().SetActive(false);
}

void PromptTextUI::ShowText(const std::string& text) {
  if (Text* t = promptText.Get()) {
    t->text = text;
    t->Object().SetActive(true);
  }
}

void PromptTextUI::HideText() {
  if (Text* t = promptText.Get()) t->Object().SetActive(false);
}

// towupper maps one character to one and follows the C locale, so a German sharp s can't become
// SS.
std::string TextsToUpperCase::Upper(const std::string& utf8) {
  std::string out;
  for (char32_t c : DecodeUtf8(utf8)) AppendUtf8(out, static_cast<char32_t>(std::towupper(static_cast<wint_t>(c))));
  return out;
}

void TextsToUpperCase::ConvertToUpperCase() {
  for (const auto& h : texts)
    if (Text* t = h.Get()) t->text = Upper(t->text);
}

}  // namespace rubble
