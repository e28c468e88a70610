#pragma once
// First-time hints and two small text helpers: a chain of hints acknowledged one after another
// (progress under "Tutorial<n>" in the store), a single named hint, a hint that a touch hides,
// a prompt line, and upper-casing of a list of texts.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/text.h"

namespace rubble {

struct TutorialManager : ComponentOf<TutorialManager> {
  std::vector<Handle<SceneObject>> tutorialButtons;
  int count = 0;  ///< index of the hint now expected

  static std::string Key(int no) { return "Tutorial" + std::to_string(no); }
  void OnStart() override;
  void tutorialClicked(int no);
};

struct ShowTutorial : ComponentOf<ShowTutorial> {
  Handle<SceneObject> Tutorial;
  std::string TutorialName;
  int value = 0;

  void OnStart() override;
  void TutorialClicked();
};

/// A hint that hides itself when touched (nothing is stored).
struct tutorial : ComponentOf<tutorial>, PointerHandler {
  Handle<SceneObject> Tutorial;
  unsigned PointerEvents() const override { return kPointerDown; }
  void OnPointerDown(const PointerEventData&) override;
};

struct PromptTextUI : ComponentOf<PromptTextUI> {
  Handle<Text> promptText;
  /// What the bound ShowText shows (a scene value).
  std::string prompt;

  void OnStart() override;
  void ShowText(const std::string& text);
  void HideText();
};

/// Upper-cases a list of texts (letters beyond ASCII by the C library's rules for the current
/// locale).
struct TextsToUpperCase : ComponentOf<TextsToUpperCase> {
  std::vector<Handle<Text>> texts;
  void ConvertToUpperCase();
  static std::string Upper(const std::string& utf8);
};

}  // namespace rubble
