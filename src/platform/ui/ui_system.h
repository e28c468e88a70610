#pragma once
// The user-interface subsystem: lays out every active canvas each frame (hierarchy order is
// draw order; canvases by sortOrder), draws it into a UiDrawList for the draw sink, owns the
// UI textures and fonts, and routes pointer events from the InputSystem.
//
// Modal pop-ups (objects with an enabled Modal) are laid out after the rest of their canvas, in
// the order they were shown; what lies before the topmost one takes no pointer events and the
// back key goes to it.
//
// Screen coordinates are pixels with a TOP-LEFT origin, x right, y down.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/handle.h"
#include "platform/ui/affine2.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/font_library.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/texture_store.h"

namespace rubble {

class SceneObject;
class Canvas;
class Graphic;
struct Button;
struct Modal;
struct RectTransform;

struct UiSettings {
  int screenWidth = 1920;
  int screenHeight = 1080;
  FontSettings fonts;
};

/// One laid-out element (transient: valid until the next layout).
struct UiNode {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;
  Affine2 toScreen;
  UiRect rect;  ///< element space
  float pixelScale = 1;
  bool hasClip = false;
  UiRect clip;  ///< pixels
  Modal* modal = nullptr;  ///< set on a shown pop-up's own node
};

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(UiSettings settings = {});
  ~UiSystem() override;

  /// The current engine's UI system, or nullptr.
  static UiSystem* Find();
  /// The current engine's UI system, added (with an input system) when missing.
  static UiSystem& Ensure();

  void SetScreenSize(int width, int height);
  Vec2 ScreenSize() const { return {static_cast<float>(settings.screenWidth), static_cast<float>(settings.screenHeight)}; }
  /// Where frames go (not owned; nullptr: nowhere). A new sink receives every texture again.
  void SetSink(UiDrawSink* sink);

  void BeginFrame() override;
  /// Releases the pictures that only the unloaded scene showed.
  void OnSceneUnloaded() override;
  void Render() override;

  /// Lays out and draws every canvas; batches carry the sink's texture ids once a sink is set.
  const UiDrawList& BuildDrawList();
  /// Lays out every canvas (BuildDrawList and Raycast do this themselves).
  const std::vector<UiNode>& Layout();
  /// The topmost raycast-target element under a screen point, or nullptr. While a pop-up is
  /// shown, a point on nothing above it returns the pop-up itself (it takes the tap).
  SceneObject* Raycast(Vec2 screenPoint);
  /// The topmost shown pop-up after the last layout, or nullptr.
  Modal* TopModal() const;
  /// Whether an element lies under the topmost pop-up after the last layout (it is inert).
  bool UnderModal(const SceneObject& element) const;
  /// The back key: the topmost pop-up's close button, if any pop-up is shown. Returns whether a
  /// pop-up was there (it takes the key even when it has no close button).
  bool Back();
  /// The mouse pointer at a screen point: the button under it (not under a pop-up) looks
  /// hovered, and wheel notches scroll the scroll view under it.
  void Pointer(Vec2 mouse, Vec2 wheelNotches);
  /// Screen-space bounding box of an element after the last layout (empty when not laid out).
  UiRect ScreenRect(const SceneObject& element) const;
  /// An element's rectangle in its own space (reference units) after the last layout.
  UiRect ElementRect(const SceneObject& element) const;
  /// Pixels per reference unit of the canvas an element belongs to, after the last layout.
  float PixelScale(const SceneObject& element) const;

  PointerRouter& Router() { return router; }
  FontLibrary& Fonts();
  /// The faces text is drawn with. Only before the first text is laid out: texts keep the
  /// library they were laid out with, so a later call is refused (false).
  bool SetFonts(FontSettings fonts);
  UiTextureStore& Textures() { return textures; }
  /// A picture texture from RGBA8 pixels (rows top to bottom). A scene load releases it once no
  /// image shows it any more.
  UiTextureId AddTexture(int width, int height, const std::uint8_t* rgba);
  /// A texture kept as long as the UI under a name: `make` (RGBA8, width x height) runs the first
  /// time the name is asked for, later calls return the same id. For pictures many scenes show,
  /// so loading scenes again neither redraws nor adds them.
  UiTextureId SharedTexture(const std::string& name, int width, int height,
                            const std::function<std::vector<std::uint8_t>()>& make);

 private:
  struct Deferred;
  void Visit(SceneObject& parent, const UiRect& parentRect, const Affine2& parentToScreen, float scale,
             bool hasClip, const UiRect& clip, std::vector<Deferred>& popUps);
  void VisitChild(SceneObject& child, const UiRect& parentRect, const Affine2& parentToScreen, float scale,
                  bool hasClip, const UiRect& clip, std::vector<Deferred>& popUps);
  void ConnectInput();

  UiSettings settings;
  UiDrawSink* sink = nullptr;
  UiTextureStore textures;
  std::unique_ptr<FontLibrary> fonts;
  PointerRouter router;
  std::vector<UiNode> nodes;
  std::size_t topModal = 0;  ///< index in nodes + 1; 0: no pop-up shown
  UiDrawList drawList;
  bool inputConnected = false;
  Handle<Button> hovered;
  std::unordered_map<std::string, UiTextureId> sharedTextures;
};

}  // namespace rubble
