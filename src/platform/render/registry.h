#pragma once
// Live lists of the render components that are active and enabled, so the renderer walks only
// what it draws instead of every scene object. A component registers in OnEnable and leaves in
// OnDisable (and on destruction); copies start unregistered.
#include <cstddef>
#include <vector>

namespace rubble::detail {

template <class T>
class Registered {
 public:
  /// Every registered item, in no particular order.
  static const std::vector<T*>& All() { return List(); }

 protected:
  Registered() = default;
  Registered(const Registered&) {}
  Registered& operator=(const Registered&) = delete;
  ~Registered() { Unregister(); }

  void Register() {
    if (registryIndex >= 0) return;
    auto& list = List();
    registryIndex = static_cast<int>(list.size());
    list.push_back(static_cast<T*>(this));
  }
  void Unregister() {
    if (registryIndex < 0) return;
    auto& list = List();
    T* last = list.back();
    list[static_cast<std::size_t>(registryIndex)] = last;
    static_cast<Registered*>(last)->registryIndex = registryIndex;
    list.pop_back();
    registryIndex = -1;
  }

 private:
  static std::vector<T*>& List() {
    static auto* list = new std::vector<T*>;  // never destroyed: components may outlive statics
    return *list;
  }
  int registryIndex = -1;
};

}  // namespace rubble::detail
