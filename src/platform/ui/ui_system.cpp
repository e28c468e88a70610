/*
 * Lays out the canvases into a flat list of nodes in draw order, then paints that list forwards
 * and hit-tests it backwards. Layout rebuilds the nodes and the topmost pop-up's position;
 * drawing, raycasts and the back key each start with a fresh layout, while the const queries read
 * whatever the last one left. Pointer events reach the router through a listener on the input
 * system, and the router calls back into Raycast to find its target.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/modal.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_painter.h"

namespace rubble {

UiSystem::UiSystem(UiSettings s) : settings(std::move(s)) {
  // The callback holds this, so the system must stay at one address for as long as the router can
  // call it.
  router.SetUiRaycaster([this](Vec2 p) { return Raycast(p); });
}

// The input system's listener points here; both belong to the same engine and go with it.
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Find() {
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().GetSystem<UiSystem>();
}

// Needs a current engine. The input system is ensured first so that ConnectInput finds it at once.
UiSystem& UiSystem::Ensure() {
  if (UiSystem* s = Find()) return *s;
  InputSystem::Ensure();
  UiSystem& ui = Engine::Current().AddSystem(std::make_unique<UiSystem>());
  ui.ConnectInput();
  return ui;
}

// Created on first use, which leaves SetFonts free to replace the settings until then; afterwards
// SetFonts returns false.
FontLibrary& UiSystem::Fonts() {
  if (!fonts) fonts = std::make_unique<FontLibrary>(textures, settings.fonts);
  return *fonts;
}

bool UiSystem::SetFonts(FontSettings f) {
  if (fonts) return false;
  settings.fonts = std::move(f);
  return true;
}

void UiSystem::SetScreenSize(int w, int h) {
  // At least one pixel each way, so that canvases are never scaled for an empty or negative
  // screen.
  settings.screenWidth = std::max(1, w);
  settings.screenHeight = std::max(1, h);
}

void UiSystem::SetSink(UiDrawSink* s) {
  sink = s;
  textures.ResetSink();
}

UiTextureId UiSystem::AddTexture(int w, int h, const std::uint8_t* rgba) {
  return textures.Create(w, h, rgba, UiTextureUse::Picture);
}

UiTextureId UiSystem::SharedTexture(const std::string& name, int w, int h, const std::function<std::vector<std::uint8_t>()>& make) {
  // A remembered id counts only while the store still finds it valid; otherwise the picture is
  // made again and the entry replaced.
  if (auto it = sharedTextures.find(name); it != sharedTextures.end() && textures.Valid(it->second)) return it->second;
  const std::vector<std::uint8_t> px = make();
  // Pixels are passed on only if they fill the picture exactly, so Create cannot read past the
  // buffer: 2 x 2 needs 16 bytes. Negative sides count as zero, and the casts come before the
  // product to avoid int overflow.
  const bool sized = px.size() == static_cast<std::size_t>(std::max(0, w)) * static_cast<std::size_t>(std::max(0, h)) * 4;
  const UiTextureId id = textures.Create(w, h, sized ? px.data() : nullptr, UiTextureUse::Kept);
  sharedTextures[name] = id;
  return id;
}

void UiSystem::OnSceneUnloaded() {
  // Scene set-up makes its pictures afresh on every load; once the old scene's objects are gone,
  // a picture that no remaining image shows (those of objects kept across scenes) is waste.
  if (!Engine::HasCurrent()) return;
  std::vector<UiTextureId> used;
  // Images on inactive objects count as well, as they may be shown again later.
  for (const Image* img : Engine::Current().FindAll<Image>(Inactive::Include)) used.push_back(img->picture.texture);
  textures.ReleasePicturesExcept(used);
}

// Can be called repeatedly: it connects once, and BeginFrame tries again each frame in case the
// input system was added after this one.
void UiSystem::ConnectInput() {
  if (inputConnected) return;
  InputSystem* in = InputSystem::Find();
  if (!in) return;
  in->SetPointerListener([this](const std::vector<PointerEvent>& events) {
    if (!events.empty()) router.Dispatch(events);
  });
  inputConnected = true;
}

void UiSystem::BeginFrame() {
  ConnectInput();
  // The back key closes the topmost pop-up before any scene code reads it; scenes see it only
  // when no pop-up is shown (to pause, or to ask about quitting).
  InputSystem* in = InputSystem::Find();
  if (!in) return;
  // Back is reached only when Escape went down, which spares other frames its layout.
  if (in->KeyDown(Key::Escape) && Back()) in->ConsumeKeyDown(Key::Escape);
  if (in->HasMouse()) Pointer(in->MousePosition(), in->WheelDelta());
}

void UiSystem::Pointer(Vec2 mouse, Vec2 wheelNotches) {
  SceneObject* under = Raycast(mouse);
  auto* button = dynamic_cast<Button*>(PointerRouter::FindHandler(under, kPointerClick));
  // The old button loses its look before the new one gains it; if the pointer stays on one button,
  // it is not switched off in between.
  if (Button* before = hovered.Get(); before && before != button) before->SetHovered(false);
  hovered = button;
  if (button) button->SetHovered(true);
  if (wheelNotches.x == 0 && wheelNotches.y == 0) return;
  // Walks outwards from the hit object, so the innermost usable scroll view takes the wheel and
  // outer ones stay still. Disabled ones are passed over.
  for (SceneObject* o = under; o; o = o->Parent())
    if (ScrollView* sv = o->GetComponent<ScrollView>(); sv && sv->IsActiveAndEnabled()) {
      sv->OnWheel(wheelNotches);
      return;
    }
}

void UiSystem::Render() {
  const UiDrawList& list = BuildDrawList();
  if (sink) sink->Submit(list);
}

// A pop-up found while walking a canvas, laid out once the rest of the canvas is.
struct UiSystem::Deferred {
  SceneObject* object;
  std::uint64_t openedAt;
  UiRect parentRect;
  Affine2 parentToScreen;
  float scale;
  bool hasClip;
  UiRect clip;
};

namespace {

Modal* ShownModal(const SceneObject& o) {
  Modal* m = o.GetComponent<Modal>();
  return m && m->IsActiveAndEnabled() ? m : nullptr;
}

}  // namespace

// Rebuilds everything, so references to earlier nodes become invalid. A later index means drawn on
// top, which Raycast and UnderModal rely on.
const std::vector<UiNode>& UiSystem::Layout() {
  nodes.clear();
  topModal = 0;
  if (!Engine::HasCurrent()) return nodes;
  std::vector<Canvas*> canvases;
  for (SceneObject* root : Engine::Current().Roots()) {
    if (!root->ActiveInHierarchy()) continue;
    if (Canvas* c = root->GetComponent<Canvas>(); c && c->Enabled()) canvases.push_back(c);
  }
  // A stable sort keeps canvases with equal sortOrder in the order of their roots.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  const Vec2 screen = ScreenSize();
  std::vector<Deferred> popUps;
  for (Canvas* c : canvases) {
    const float s = c->ScaleFactor(screen);
    // The root rectangle is in canvas units: a 1920 x 1080 screen at scale 1.5 gives 1280 x 720,
    // and toScreen multiplies back to pixels.
    const UiRect rect{0, 0, screen.x / s, screen.y / s};
    const Affine2 toScreen = Affine2::Scale({s, s});
    UiNode n;
    n.object = &c->Object();
    n.graphic = c->Object().GetComponent<Graphic>();
    n.toScreen = toScreen;
    n.rect = rect;
    n.pixelScale = s;
    nodes.push_back(n);
    popUps.clear();
    Visit(c->Object(), rect, toScreen, s, false, {}, popUps);
    // Pop-ups go above the rest of the canvas, the one shown last on top; a pop-up inside a
    // pop-up joins the queue when its parent is laid out.
    while (!popUps.empty()) {
      auto first = std::min_element(popUps.begin(), popUps.end(),
                                    [](const Deferred& a, const Deferred& b) { return a.openedAt < b.openedAt; });
      // Copied before the erase, which invalidates the iterator; VisitChild may also add nested
      // pop-ups to the same vector.
      const Deferred d = *first;
      popUps.erase(first);
      VisitChild(*d.object, d.parentRect, d.parentToScreen, d.scale, d.hasClip, d.clip, popUps);
    }
  }
  return nodes;
}

void UiSystem::Visit(SceneObject& parent, const UiRect& parentRect, const Affine2& parentToScreen, float scale,
                     bool hasClip, const UiRect& clip, std::vector<Deferred>& popUps) {
  for (SceneObject* child : parent.Children()) {
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    if (Modal* m = ShownModal(*child)) {
      // Saves the parent's rectangle, transform and clip, so the pop-up is later placed as if laid
      // out here and only its draw order changes.
      popUps.push_back({child, m->OpenedAt(), parentRect, parentToScreen, scale, hasClip, clip});
      continue;
    }
    VisitChild(*child, parentRect, parentToScreen, scale, hasClip, clip, popUps);
  }
}

void UiSystem::VisitChild(SceneObject& child, const UiRect& parentRect, const Affine2& parentToScreen, float scale,
                          bool hasClip, const UiRect& clip, std::vector<Deferred>& popUps) {
  UiNode n;
  n.object = &child;
  Vec2 pivot;
  Affine2 local;
  float childScale = scale;
  if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
    n.rect = rt->Compute(parentRect, &pivot);
    const Transform& t = child.GetTransform();
    // The product applies right to left: a point is scaled, then rotated, then moved to the pivot,
    // so both turn and scale happen about the pivot.
    local = Affine2::Translate(pivot);
    const Quat q = t.LocalRotation();
    if (q.x != 0 || q.y != 0 || q.z != 0) local = local * Affine2::Rotate(q.EulerAngles().z);
    const Vec3 ls = t.LocalScale();
    if (ls.x != 1 || ls.y != 1) local = local * Affine2::Scale({ls.x, ls.y});
    // One number has to stand for both axes, so it is the geometric mean: a local scale of 4 by 1
    // doubles it. The absolute value allows for mirrored elements.
    childScale = scale * std::sqrt(std::fabs(ls.x * ls.y));
  } else {
    n.rect = parentRect;  // a plain object groups its children over the parent's rectangle
  }
  n.toScreen = parentToScreen * local;
  n.pixelScale = childScale;
  n.graphic = child.GetComponent<Graphic>();
  n.hasClip = hasClip;
  n.clip = clip;
  n.modal = ShownModal(child);
  nodes.push_back(n);
  // Later pop-ups overwrite this, so it ends at the last one in draw order across all canvases.
  // Adding one to the index leaves 0 free to mean none; size() after the push is just that.
  if (n.modal) topModal = nodes.size();

  bool childClip = hasClip;
  UiRect childRect = clip;
  if (const ScrollView* sv = child.GetComponent<ScrollView>(); sv && sv->clipContent) {
    // Clip to the screen box of this element's rectangle.
    const Vec2 a = n.toScreen.Apply(n.rect.Min()), b = n.toScreen.Apply(n.rect.Max());
    // The minimum and absolute value keep the box's size positive when a negative scale swaps the
    // corners.
    UiRect box{std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    // A nested scroll view can only narrow the clip it inherits. The new clip reaches the children
    // alone, as this element's own node was stored with the old one.
    childRect = hasClip ? UiRect::Intersect(clip, box) : box;
    childClip = true;
  }
  Visit(child, n.rect, n.toScreen, childScale, childClip, childRect, popUps);
}

const UiDrawList& UiSystem::BuildDrawList() {
  Layout();
  // Resets only the count, so the painter can reuse the batches and their vertex memory.
  drawList.count = 0;
  UiPainter painter(drawList);
  FontLibrary* f = &Fonts();
  const Vec2 screen = ScreenSize();
  for (const UiNode& n : nodes) {
    // Drawn just before the pop-up's own graphic, so the dimming covers all earlier nodes but not
    // the pop-up. It ignores any inherited clip to cover the whole screen.
    if (n.modal && n.modal->dim.a > 0) {
      // What lies below a pop-up looks as inert as it is.
      painter.SetClip(nullptr);
      const Vec2 corners[4] = {{0, 0}, {screen.x, 0}, screen, {0, screen.y}};
      painter.Quad(0, nullptr, corners, {0, 0}, {1, 1}, n.modal->dim);
    }
    if (!n.graphic || !n.graphic->IsActiveAndEnabled()) continue;
    painter.SetClip(n.hasClip ? &n.clip : nullptr);
    UiGeometry g;
    g.toScreen = n.toScreen;
    g.rect = n.rect;
    g.pixelScale = n.pixelScale;
    g.fonts = f;
    n.graphic->Populate(painter, g);
  }
  if (sink) {
    // Sync runs after painting so that textures added by Populate are included. Only then are the
    // batches' store ids replaced by the sink's; the painter needed the store ids to compare
    // batches.
    textures.Sync(*sink);
    for (std::size_t i = 0; i < drawList.count; ++i) drawList.batches[i].texture = textures.SinkId(drawList.batches[i].texture);
  }
  return drawList;
}

SceneObject* UiSystem::Raycast(Vec2 p) {
  Layout();
  // Only the topmost pop-up and what lies above it take the pointer.
  const std::size_t live = topModal > 0 ? topModal - 1 : 0;
  for (std::size_t i = nodes.size(); i-- > live;) {
    const UiNode& n = nodes[i];
    if (!n.graphic || !n.graphic->raycastTarget || !n.graphic->IsActiveAndEnabled()) continue;
    if (n.hasClip && !n.clip.Contains(p)) continue;
    Affine2 inv;
    // A transform that cannot be inverted, such as a zero scale, leaves no area to hit. Otherwise
    // the point is taken into element space, which makes the test right for rotated elements.
    if (!n.toScreen.Invert(inv)) continue;
    if (n.rect.Contains(inv.Apply(p))) return n.object;
  }
  return topModal > 0 ? nodes[topModal - 1].object : nullptr;
}

Modal* UiSystem::TopModal() const { return topModal > 0 ? nodes[topModal - 1].modal : nullptr; }

bool UiSystem::UnderModal(const SceneObject& element) const {
  if (topModal == 0) return false;
  // Stops before the pop-up's own node: with topModal 3 it checks nodes 0 and 1. An element that
  // was not laid out gives false.
  for (std::size_t i = 0; i + 1 < topModal; ++i)
    if (nodes[i].object == &element) return true;
  return false;
}

bool UiSystem::Back() {
  // Pop-ups may have opened or closed since the last layout, so TopModal needs a new one.
  Layout();
  Modal* m = TopModal();
  if (!m) return false;
  m->Close();
  return true;
}

UiRect UiSystem::ScreenRect(const SceneObject& element) const {
  for (const UiNode& n : nodes)
    if (n.object == &element) {
      // All four corners are needed, because under rotation any of them can be the outermost.
      const Vec2 c[4] = {n.toScreen.Apply(n.rect.Min()), n.toScreen.Apply({n.rect.x + n.rect.w, n.rect.y}),
                         n.toScreen.Apply(n.rect.Max()), n.toScreen.Apply({n.rect.x, n.rect.y + n.rect.h})};
      float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
      for (const Vec2& v : c) {
        x0 = std::fmin(x0, v.x);
        y0 = std::fmin(y0, v.y);
        x1 = std::fmax(x1, v.x);
        y1 = std::fmax(y1, v.y);
      }
      return {x0, y0, x1 - x0, y1 - y0};
    }
  return {};
}

UiRect UiSystem::ElementRect(const SceneObject& element) const {
  for (const UiNode& n : nodes)
    if (n.object == &element) return n.rect;
  return {};
}

// Includes the local scales down to the element, not just the canvas factor; an element that was
// not laid out gets 1.
float UiSystem::PixelScale(const SceneObject& element) const {
  for (const UiNode& n : nodes)
    if (n.object == &element) return n.pixelScale;
  return 1.0f;
}

}  // namespace rubble
