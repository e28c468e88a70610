/*
 * Describes Touchpad to the reflection registry under string keys, so automation can reach its
 * settings, touch state and axis values. Data members are bound by pointer, while the handler
 * count and the axis values come from lambdas.
 */
#include "game/touch/register.h"

#include "game/touch/touchpad.h"
#include "platform/core/reflection.h"

namespace rubble {

void RegisterTouchTypes() {
  // fireSubscribers counts the handlers of a static event, so its lambda ignores the Touchpad it
  // is given.
  Reflection::Register<Touchpad>("Touchpad")
      .Static("isBeingDrag", &Touchpad::isBeingDrag)
      .Value("fireSubscribers", [](const Touchpad&) { return Json(static_cast<int>(Touchpad::fire.HandlerCount())); })
      .Field("HorizontalAxisName", &Touchpad::HorizontalAxisName)
      .Field("VerticalAxisName", &Touchpad::VerticalAxisName)
      .Field("PreserveInertia", &Touchpad::PreserveInertia)
      .Field("Friction", &Touchpad::Friction)
      .Value("_horizintalAxis", [](const Touchpad& t) { return Json(t.HorizontalValue()); })
      .Value("_verticalAxis", [](const Touchpad& t) { return Json(t.VerticalValue()); })
      .Field("_lastDragFrameNumber", &Touchpad::_lastDragFrameNumber, {0, 2147483647})  // a frame number
      .Field("_isCurrentlyTweaking", &Touchpad::_isCurrentlyTweaking)
      .Field("_pointerDownTime", &Touchpad::_pointerDownTime)
      .Field("ControlMoveAxis", &Touchpad::ControlMoveAxis);
}

}  // namespace rubble
