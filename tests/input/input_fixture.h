#pragma once
// An engine with an input system on a driven clock, and shorthands for pushing events.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/virtual_axis.h"

namespace rubble::test {

class InputFixture : public ::testing::Test {
 protected:
  InputFixture() : input(engine.AddSystem(std::make_unique<InputSystem>())) { VirtualAxes::Clear(); }
  ~InputFixture() override { VirtualAxes::Clear(); }

  void Push(const InputEvent& e) { input.Push(e); }
  void Frame() { engine.Tick(1.0 / 60.0); }

  Engine engine;
  InputSystem& input;
};

}  // namespace rubble::test
