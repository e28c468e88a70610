#pragma once
// Every services test starts from a fresh process state and pumps the queue by hand.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/services/service_queue.h"
#include "platform/services/services_system.h"

namespace rubble::test {

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() {
    Log::SetConsoleEcho(false);
    ResetServices();
  }
  ~ServicesTest() override {
    ResetServices();
    Log::SetConsoleEcho(true);
  }
  /// Advances real time in small steps, pumping like a frame loop.
  static void Run(double seconds, double step = 0.05) {
    for (double t = 0; t < seconds - 1e-9; t += step) ServiceQueue::Main().Advance(step);
  }

  LogCapture log;
};

}  // namespace rubble::test
