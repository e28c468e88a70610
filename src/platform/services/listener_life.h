#pragma once
// Base of SDK listener interfaces: events queued for a listener that has since been destroyed
// are dropped instead of calling into freed memory.
#include <memory>

namespace rubble {

class ListenerLife {
 public:
  ListenerLife() = default;
  /// A copy is a new listener with a life of its own.
  ListenerLife(const ListenerLife&) {}
  ListenerLife& operator=(const ListenerLife&) { return *this; }
  std::weak_ptr<const void> Watch() const { return token; }

 protected:
  ~ListenerLife() = default;

 private:
  std::shared_ptr<const int> token = std::make_shared<const int>(0);
};

}  // namespace rubble
