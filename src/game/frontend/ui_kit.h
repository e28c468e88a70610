#pragma once
// A small vocabulary for building the screens in reference units (1920x1080, top-left origin):
// elements, labels, bound buttons, full-screen panels, modal dialogs and loading screens. Every
// screen of the menus, the HUD and the gameplay panels is built from these, so they look and
// behave alike: rounded cards with a soft shadow and a light gradient, raised buttons that sink
// while held, titles and buttons in the display face with an icon where games show one, and a
// dialog always blocks what lies under it.
#include <string>
#include <utility>

#include "platform/core/handle.h"
#include "platform/math/color.h"
#include "platform/math/vec2.h"
#include "platform/ui/text_layout.h"

namespace rubble {

class Engine;
class SceneObject;
struct Button;
struct Icon;
struct Image;
struct PanelStyle;
struct Text;
struct LoadingScreen;

namespace ui_kit {

inline const Color kPanel{0.08f, 0.09f, 0.12f, 1.0f};
inline const Color kCard{0.13f, 0.15f, 0.2f, 1.0f};
inline const Color kDim{0, 0, 0, 0.6f};
inline const Color kButton{0.2f, 0.3f, 0.45f, 1};
inline const Color kAccept{0.18f, 0.55f, 0.3f, 1};
inline const Color kGold{1.0f, 0.82f, 0.2f, 1};
inline const Color kText{0.95f, 0.95f, 0.97f, 1};
inline const Color kLocked{0.1f, 0.1f, 0.12f, 1};
/// The width (reference units) every front-end screen's layout fits in; see Canvas::narrowWidth.
inline constexpr float kNarrowWidth = 1700;

/// The looks of the kit's surfaces.
PanelStyle CardStyle();
PanelStyle ButtonStyle();
PanelStyle BarStyle();

/// The icon a button of this name shows ("PauseButton" -> "pause"), or "" for none.
std::string IconFor(const std::string& buttonName);
/// Whether a label is a symbol the icon stands for ("+", "X", "<", ">"): the icon replaces it.
bool IconReplaces(const std::string& label);

class Kit {
 public:
  explicit Kit(Engine& e) : engine(e) {}

  /// A root object with a canvas that always shows the whole 1920x1080 reference area (a
  /// narrower screen at least the middle kNarrowWidth of its width).
  SceneObject& Canvas(const std::string& name, int sortOrder);
  SceneObject& Element(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 size, Vec2 offset = {});
  SceneObject& Stretched(const std::string& name, SceneObject& parent);
  Image& Fill(SceneObject& o, Color c);
  /// A rounded card with a shadow and a gradient.
  Image& Card(SceneObject& o, Color c);
  /// A raised rounded button face (it sinks onto its lip while held).
  Image& Face(SceneObject& o, Color c);
  Text& Label(SceneObject& o, const std::string& s, float size, TextAlign align = TextAlign::MiddleCenter);
  /// A label in the display face (titles, numbers, buttons).
  Text& Heading(SceneObject& o, const std::string& s, float size, TextAlign align = TextAlign::MiddleCenter);
  /// Puts an icon on a button: beside its "Label" child (the label moves aside to make room),
  /// over it on a narrow button, or instead of it when the label is a symbol the icon stands
  /// for (the label keeps its text for automation and is not drawn). Without a label the icon
  /// fills the button. Returns it.
  Icon& AddIcon(SceneObject& button, const std::string& icon);
  /// A labelled button bound to component.op on target.
  SceneObject& ButtonAt(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 size, Vec2 offset,
                        const std::string& label, SceneObject& target, const std::string& component, const std::string& op,
                        Color color = kButton);
  /// A hidden full-screen opaque panel with a title near the top; a modal pop-up (it covers
  /// and silences what was there before it).
  SceneObject& Panel(const std::string& name, SceneObject& parent, const std::string& title, Color fill = kPanel,
                     Color dim = {0, 0, 0, 0});
  /// A hidden full-screen dimmed layer (a modal pop-up: it takes every tap) holding a centred
  /// card with a title; the card is the object's child "Card".
  SceneObject& Dialog(const std::string& name, SceneObject& parent, const std::string& title, Vec2 cardSize = {1100, 560});
  /// A hidden full-screen loading screen leading to scene, with its two pictures ("Loading",
  /// "LoadingAd") and a filling bar ("Bar/Fill").
  LoadingScreen& Loading(const std::string& name, SceneObject& parent, const std::string& scene, bool showAd);
  /// Makes an existing hidden full-screen object a loading screen (pictures and bar added); it
  /// is a pop-up without a close button (nothing under it can be pressed while it loads).
  LoadingScreen& MakeLoading(SceneObject& screen, const std::string& scene, bool showAd);

  /// Makes a shown object a modal pop-up (see Modal) with the given dim over what lies below.
  static void MakeModal(SceneObject& popUp, Color dim = {0, 0, 0, 0});
  /// The button the back key presses while popUp is the topmost pop-up (its own close button).
  static void ClosesWith(SceneObject& popUp, SceneObject& button);

  /// The coins-for-a-video offer of a scene's coin counter: a "+" button at the counter
  /// (anchor, size, offset given), the offer panel "CoinsOffer" and its "CoinsNoInternet" panel,
  /// bound to ManageCoins on session. Returns {offer, noInternet}.
  std::pair<SceneObject*, SceneObject*> CoinsOffer(SceneObject& canvas, SceneObject& session, Vec2 anchor, Vec2 offset);

  Engine& engine;
};

}  // namespace ui_kit
}  // namespace rubble
