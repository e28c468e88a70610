/*
 * Turns a key name into a Key regardless of case, computing single letters and digits from the
 * enum order and looking up longer names in a table.
 */
#include "platform/input/key.h"

#include <cctype>
#include <string>

namespace rubble {

std::optional<Key> KeyFromName(std::string_view name) {
  std::string n(name);
  // The cast is needed because std::tolower is undefined for negative char values.
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Relies on A to Z being consecutive in Key: "c" gives A + 2, which is C.
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Num0) + (n[0] - '0'));
  struct Named {
    const char* name;
    Key key;
  };
  // Modifier names map to the left-hand key only.
  static constexpr Named table[] = {
      {"escape", Key::Escape}, {"back", Key::Escape},     {"return", Key::Return},    {"enter", Key::Return},
      {"space", Key::Space},   {"tab", Key::Tab},         {"backspace", Key::Backspace}, {"home", Key::Home}, {"left", Key::Left},
      {"right", Key::Right},   {"up", Key::Up},           {"down", Key::Down},        {"ctrl", Key::LeftControl},
      {"alt", Key::LeftAlt},   {"shift", Key::LeftShift},
  };
  for (const Named& e : table)
    if (n == e.name) return e.key;
  return std::nullopt;
}

}  // namespace rubble
