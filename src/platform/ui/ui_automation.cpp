/*
 * Lets scripts press buttons and locate elements by their path in the scene, and describes the UI
 * components to the reflection registry. PressButtonAt and ScreenCentreOf find the object through
 * the current engine and run the UI layout before asking about pop-ups or positions.
 * RegisterUiTypes gives each component its named entries: Field ties a name to a member, Value to
 * a function that computes a result, and Op to an action.
 */
#include "platform/ui/ui_automation.h"

#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/modal.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

// Appends rather than chaining operator+ (GCC 12 warns falsely on chained temporaries at -O3).
std::string Say(std::string_view before, std::string_view path, std::string_view after) {
  // Puts the path in quotes between the two pieces; the 2 in the reserve is for the quote marks. A
  // path of A/B followed by " has no Button" takes 3 + 14 + 2 = 19 characters.
  std::string s;
  s.reserve(before.size() + path.size() + after.size() + 2);
  s.append(before).append("\"").append(path).append("\"").append(after);
  return s;
}

}  // namespace

// The checks stop at the first failure and report only that one. Their order matters: the object
// must exist before its Button is looked up, and the Button before its state is asked.
ButtonPressResult PressButtonAt(std::string_view path) {
  ButtonPressResult r;
  if (!Engine::HasCurrent()) {
    r.error = "no engine";
    return r;
  }
  SceneObject* o = Engine::Current().FindByPath(path);
  if (!o) {
    r.error = Say("no object at ", path, "");
    return r;
  }
  Button* b = o->GetComponent<Button>();
  if (!b) {
    r.error = Say("", path, " has no Button");
    return r;
  }
  if (!o->ActiveInHierarchy()) {
    r.error = Say("", path, " is not shown");
    return r;
  }
  if (!b->Interactable() || !b->Enabled()) {
    r.error = Say("", path, " is not usable");
    return r;
  }
  // A player cannot reach a button that a pop-up covers; neither can a script.
  if (UiSystem* ui = UiSystem::Find()) {
    // Layout goes first so that the pop-up test works on current state. With no UI system the test
    // is skipped and the press goes ahead.
    ui->Layout();
    if (ui->UnderModal(*o)) {
      r.error = Say("", path, " is under a pop-up");
      return r;
    }
  }
  // The button itself has the last word: Press may still refuse after every check has passed, and
  // that is reported as an error too.
  r.pressed = b->Press();
  if (!r.pressed) r.error = Say("", path, " did not take the press");
  return r;
}

// Gives nothing when the engine, object or UI system is missing, or when the object is not active
// in the hierarchy.
std::optional<Vec2> ScreenCentreOf(std::string_view path) {
  if (!Engine::HasCurrent()) return std::nullopt;
  SceneObject* o = Engine::Current().FindByPath(path);
  UiSystem* ui = UiSystem::Find();
  if (!o || !ui || !o->ActiveInHierarchy()) return std::nullopt;
  ui->Layout();
  const UiRect r = ui->ScreenRect(*o);
  // Only a rectangle without width and height is refused: 100 by 0 still has a centre, 0 by 0 does
  // not.
  if (r.w <= 0 && r.h <= 0) return std::nullopt;
  return r.Center();
}

// The strings are the names that reflection knows these members by, separate from the C++ names. A
// pair in braces after a field gives the lower and upper limit of its value.
void RegisterUiTypes() {
  Reflection::Register<Canvas>("Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution, {1, 1e5})  // pixels; the scale divides by it
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, {0, 1})
      .Field("sortOrder", &Canvas::sortOrder)
      .Field("narrowWidth", &Canvas::narrowWidth, {0, 1e5})
      .Value("scaleFactor", [](const Canvas& c) -> Json {
        // Worked out from the screen size at the moment of reading; null when there is no UI
        // system.
        const UiSystem* ui = UiSystem::Find();
        return ui ? Json(c.ScaleFactor(ui->ScreenSize())) : Json(nullptr);
      });
  Reflection::Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Value("anchoredPosition", [](const RectTransform& r) { return ToJson(r.AnchoredPosition()); })
      // Where the element is drawn now: [x, y, width, height] in screen pixels, top-left origin.
      .Value("screenRect", [](const RectTransform& r) -> Json {
        // Reading this value runs the layout, so it reflects changes made since the last frame;
        // without a UI system it is null.
        UiSystem* ui = UiSystem::Find();
        if (!ui) return nullptr;
        ui->Layout();
        const UiRect s = ui->ScreenRect(r.Object());
        return Json::array({s.x, s.y, s.w, s.h});
      });
  Reflection::Register<Image>("Image")
      .Field("color", static_cast<Color Image::*>(&Image::color))
      .Field("raycastTarget", static_cast<bool Image::*>(&Image::raycastTarget))
      .Value("fillAmount", [](const Image& i) { return Json(i.FillAmount()); });
  // color is inherited, so &Text::color has a base class's member type; the cast turns it into a
  // member of Text, matching the registered class. Until a text is first laid out, pixelSize reads
  // 0 and fits reads true, the defaults of an empty result.
  Reflection::Register<Text>("Text")
      .Field("text", &Text::text)
      // Glyphs are drawn at this size: a huge one would ask for a huge glyph picture.
      .Field("fontSize", &Text::fontSize, {0, 500})
      .Field("color", static_cast<Color Text::*>(&Text::color))
      .Field("shrinkToFit", &Text::shrinkToFit)
      .Field("minPixelSize", &Text::minPixelSize, {0, 500})
      // As last drawn: the pixel size used and whether the text lies inside its rectangle.
      .Value("pixelSize", [](const Text& t) { return Json(t.Layout().pixelSize); })
      .Value("fits", [](const Text& t) { return Json(t.Layout().fits); });
  // The Press entry calls the button directly and drops its result; the checks for hidden or
  // covered buttons belong to PressButtonAt.
  Reflection::Register<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Value("pressCount", [](const Button& b) { return Json(b.PressCount()); })
      .Op("Press", std::function<void(Button&)>([](Button& b) { b.Press(); }));
  Reflection::Register<Modal>("Modal")
      .Field("dim", &Modal::dim)
      .Value("openedAt", [](const Modal& m) { return Json(m.OpenedAt()); })
      .Value("top", [](const Modal& m) {
        // True for the one modal whose address the UI system returns as topmost; false when there
        // is no UI system.
        const UiSystem* ui = UiSystem::Find();
        return Json(ui && ui->TopModal() == &m);
      })
      .Op("Close", std::function<void(Modal&)>([](Modal& m) { m.Close(); }));
  Reflection::Register<ScrollView>("ScrollView")
      .Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical)
      .Value("normalizedPosition", [](const ScrollView& s) { return ToJson(s.NormalizedPosition()); });
  // Has no Field entries, only values computed when asked for.
  Reflection::Register<Animator>("Animator")
      .Value("clip", [](const Animator& a) { return Json(a.CurrentClip()); })
      .Value("enabled", [](const Animator& a) { return Json(a.Enabled()); });
}

}  // namespace rubble
