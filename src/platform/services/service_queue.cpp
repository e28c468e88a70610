/*
 * Stamps tasks with a due time and a sequence number; Pump takes out those due and runs them by
 * due time, then posting order. Pumping with an earlier time leaves the clock alone.
 */
#include "platform/services/service_queue.h"

#include <algorithm>

namespace rubble {

ServiceQueue& ServiceQueue::Main() {
  static ServiceQueue queue;
  return queue;
}

void ServiceQueue::Post(std::function<void()> task) { PostAfter(0, std::move(task)); }

void ServiceQueue::PostAfter(double seconds, std::function<void()> task) {
  tasks.push_back({now + (seconds > 0 ? seconds : 0), nextSeq++, std::move(task)});
}

void ServiceQueue::Pump(double t) {
  if (t > now) now = t;
  const std::uint64_t limit = nextSeq;
  // Due tasks leave the queue before the first one runs, so a running task may post or clear
  // without disturbing this loop.
  std::vector<Task> due;
  for (auto it = tasks.begin(); it != tasks.end();) {
    if (it->seq < limit && it->due <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = tasks.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Task& a, const Task& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (Task& task : due) task.run();
}

void ServiceQueue::Clear() {
  tasks.clear();
  now = 0;
}

}  // namespace rubble
