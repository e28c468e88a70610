#pragma once
// Typed multicast events. Handlers are removed by the identity they were added with: an
// (object, member function) pair, or the token returned for a free callable.
//
//   Touchpad::fire.Add(this, &MissileLauncher::Launch);     // while enabled
//   Touchpad::fire.Remove(this, &MissileLauncher::Launch);  // when disabled
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace rubble {

template <class... Args>
class Event {
 public:
  using Token = std::uint64_t;

  /// Adds a member-function handler; adding the same pair twice calls it twice.
  template <class T>
  void Add(T* target, void (T::*method)(Args...)) {
    Entry e;
    e.target = target;
    std::memcpy(e.method, &method, std::min(sizeof(method), sizeof(e.method)));
    e.call = [target, method](Args... a) { (target->*method)(a...); };
    entries.push_back(std::move(e));
  }
  /// Removes the last-added handler with this identity.
  template <class T>
  void Remove(T* target, void (T::*method)(Args...)) {
    unsigned char key[sizeof(Entry::method)] = {};
    std::memcpy(key, &method, std::min(sizeof(method), sizeof(key)));
    for (std::size_t i = entries.size(); i-- > 0;) {
      if (entries[i].call && entries[i].target == target && std::memcmp(entries[i].method, key, sizeof(key)) == 0) {
        Drop(i);
        return;
      }
    }
  }
  /// Adds a callable; keep the token to remove it.
  Token Add(std::function<void(Args...)> fn) {
    Entry e;
    e.token = ++lastToken;
    e.call = std::move(fn);
    entries.push_back(std::move(e));
    return e.token;
  }
  void Remove(Token token) {
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].token == token && entries[i].call) {
        Drop(i);
        return;
      }
  }
  /// Calls every handler in the order added. Handlers added during the call wait for the next
  /// one; handlers removed during the call are skipped.
  void Invoke(Args... args) {
    ++depth;
    const std::size_t n = entries.size();
    for (std::size_t i = 0; i < n; ++i)
      if (entries[i].call) entries[i].call(args...);
    if (--depth == 0 && hasHoles) {
      std::erase_if(entries, [](const Entry& e) { return !e.call; });
      hasHoles = false;
    }
  }
  std::size_t HandlerCount() const {
    std::size_t k = 0;
    for (const auto& e : entries) k += e.call ? 1 : 0;
    return k;
  }
  void Clear() {
    if (depth > 0) {
      for (auto& e : entries) e.call = nullptr;
      hasHoles = true;
    } else {
      entries.clear();
    }
  }

 private:
  struct Entry {
    const void* target = nullptr;
    unsigned char method[16] = {};
    Token token = 0;
    std::function<void(Args...)> call;
  };
  void Drop(std::size_t i) {
    if (depth > 0) {
      entries[i].call = nullptr;
      hasHoles = true;
    } else {
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  std::vector<Entry> entries;
  Token lastToken = 0;
  int depth = 0;
  bool hasHoles = false;
};

}  // namespace rubble
