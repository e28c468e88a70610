#pragma once
// An engine with input and UI systems on a driven clock, a canvas at the 1920x1080 reference
// resolution, and shorthands to add anchored elements.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace rubble::test {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() : ui(UiSystem::Ensure()), input(*InputSystem::Find()) {
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }

  /// A child element anchored (anchor = pivot) at a point of its parent.
  SceneObject& Element(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 offset = {}) {
    SceneObject& o = engine.CreateObject(name, &parent);
    o.AddComponent<RectTransform>().Place(anchor, size, offset);
    return o;
  }
  Image& Box(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 offset = {},
             Color color = Color::White()) {
    SceneObject& o = Element(parent, name, anchor, size, offset);
    Image& i = o.AddComponent<Image>();
    i.color = color;
    return i;
  }
  void Frame() { engine.Tick(1.0 / 60.0); }

  Engine engine;
  UiSystem& ui;
  InputSystem& input;
  SceneObject* canvas = nullptr;
};

}  // namespace rubble::test
