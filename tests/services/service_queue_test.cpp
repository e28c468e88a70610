/*
 * Checks the order in which a ServiceQueue runs immediate and delayed tasks when pumped with
 * explicit times.
 */
#include "platform/services/service_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rubble {
namespace {

TEST(ServiceQueue, RunsDueTasksInOrderAndDefersWhatTheyPost) {
  ServiceQueue q;
  std::vector<std::string> ran;
  q.PostAfter(0.5, [&] { ran.push_back("late"); });
  q.Post([&] {
    ran.push_back("first");
    q.Post([&] { ran.push_back("posted while pumping"); });
  });
  q.PostAfter(0.2, [&] { ran.push_back("early"); });
  // The nested task is already due but waits for the next pump, so a task that posts again cannot
  // keep one pump running forever.
  q.Pump(0.0);
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  q.Pump(0.6);
  // Order follows due time, not posting order: early at 0.2 runs before late at 0.5.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted while pumping", "early", "late"}));
  EXPECT_EQ(q.Pending(), 0u);
  q.Pump(0.1);
  EXPECT_DOUBLE_EQ(q.Now(), 0.6) << "time never runs backwards";
}

}  // namespace
}  // namespace rubble
