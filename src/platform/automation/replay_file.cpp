/*
 * Turns the text of a recorded run back into a Replay, and converts input events to and from JSON.
 * ReadReplay goes through the lines once, carrying a running checksum and the last frame time from
 * line to line, and hands frame lines to ParseFrame, which in turn reads events with FromJson. A
 * damaged line rejects the whole recording with a message rather than being skipped.
 */
#include "platform/automation/replay_file.h"

#include <cstdio>
#include <sstream>

#ifndef RUBBLE_VERSION
#define RUBBLE_VERSION "0"
#endif
#ifndef RUBBLE_BUILD_TYPE
#define RUBBLE_BUILD_TYPE ""
#endif

namespace rubble {

// ReadReplay compares this text exactly, so a change of version, build type or compiler major
// version makes earlier recordings unplayable.
std::string BuildVersion() {
  std::string v = std::string("rubble ") + RUBBLE_VERSION;
  // Tests the first character, so an empty build type adds no stray space.
  if (*RUBBLE_BUILD_TYPE) v += std::string(" ") + RUBBLE_BUILD_TYPE;
#if defined(__clang__)
  // Clang is tested first because it commonly defines __GNUC__ as well.
  v += " clang " + std::to_string(__clang_major__);
#elif defined(__GNUC__)
  v += " gcc " + std::to_string(__GNUC__);
#endif
  return v;
}

// The result has a fixed width of 16 lowercase digits, so 255 becomes 00000000000000ff. ReadReplay
// compares checksums as text and relies on that form. The buffer's 17th byte holds the terminator.
std::string HexHash(std::uint64_t h) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Writes just the keys that matter for the kind. Kind, button and key are stored as enumerator
// numbers, so reordering those enums changes what existing recordings mean.
Json ToJson(const InputEvent& e) {
  Json j{{"k", static_cast<int>(e.kind)}};
  switch (e.kind) {
    case InputEventKind::TouchDown:
    case InputEventKind::TouchMove:
    case InputEventKind::TouchUp:
      j["id"] = e.id;
      j["p"] = Json::array({e.position.x, e.position.y});
      break;
    case InputEventKind::TouchCancel:
      j["id"] = e.id;
      break;
    case InputEventKind::MouseMove:
      j["p"] = Json::array({e.position.x, e.position.y});
      break;
    case InputEventKind::MouseDown:
    case InputEventKind::MouseUp:
      j["p"] = Json::array({e.position.x, e.position.y});
      j["b"] = static_cast<int>(e.button);
      break;
    case InputEventKind::Wheel:
      j["w"] = Json::array({e.wheel.x, e.wheel.y});
      break;
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp:
      j["key"] = static_cast<int>(e.key);
      break;
    case InputEventKind::FocusLost:
      break;
  }
  return j;
}

// Absent keys keep their defaults, even ones the kind would normally carry; keys that are present
// must be valid. FocusLost serves as the highest kind, so an enumerator added after it needs this
// bound raised.
bool FromJson(const Json& j, InputEvent& e) {
  int kind = 0;
  if (!j.is_object() || !j.contains("k") || !FromJson(j["k"], kind) || kind < 0 ||
      kind > static_cast<int>(InputEventKind::FocusLost))
    return false;
  // Clears what the caller's event held before. If a later check fails, e is left partly filled
  // and must not be used.
  e = InputEvent{};
  e.kind = static_cast<InputEventKind>(kind);
  if (j.contains("id") && !FromJson(j["id"], e.id)) return false;
  if (j.contains("p") && !FromJson(j["p"], e.position)) return false;
  if (j.contains("w") && !FromJson(j["w"], e.wheel)) return false;
  if (j.contains("b")) {
    int b = 0;
    // Checked before the cast, so that no number outside the enum becomes a button; Count itself
    // is refused.
    if (!FromJson(j["b"], b) || b < 0 || b >= static_cast<int>(MouseButton::Count)) return false;
    e.button = static_cast<MouseButton>(b);
  }
  if (j.contains("key")) {
    int k = 0;
    if (!FromJson(j["key"], k) || k < 0 || k >= static_cast<int>(Key::Count)) return false;
    e.key = static_cast<Key>(k);
  }
  return true;
}

namespace {

// The keys "f", "h" and "n" are required and the rest are optional. On false, f may be partly
// filled, so the caller drops it.
bool ParseFrame(const Json& j, double previousDt, ReplayFrame& f) {
  if (!j.is_object() || !j.contains("f") || !j["f"].is_number_integer()) return false;
  f.frame = j["f"].get<long long>();
  // A line without "dt" repeats the previous frame's: after a frame with 0.02, the next one
  // without the key also gets 0.02.
  f.dt = previousDt;
  if (j.contains("dt") && (!FromJson(j["dt"], f.dt) || f.dt < 0 || f.dt > 60)) return false;
  if (j.contains("in")) {
    if (!j["in"].is_array()) return false;
    for (const Json& e : j["in"]) {
      InputEvent ev;
      if (!FromJson(e, ev)) return false;
      f.input.push_back(ev);
    }
  }
  if (j.contains("cmd")) {
    if (!j["cmd"].is_array()) return false;
    for (const Json& c : j["cmd"]) {
      if (!c.is_object()) return false;
      f.commands.push_back(c);
    }
  }
  if (!j.contains("h") || !j["h"].is_string()) return false;
  try {
    std::size_t used = 0;
    // The call throws on text that does not start as a number or exceeds 64 bits, hence the catch.
    // It also stops quietly at the first bad character, so the count is compared: "12g" uses 2 of
    // 3 characters and is refused.
    f.hash = std::stoull(j["h"].get<std::string>(), &used, 16);
    if (used != j["h"].get<std::string>().size()) return false;
  } catch (...) {
    return false;
  }
  if (!j.contains("n") || !j["n"].is_number_integer()) return false;
  f.activeObjects = j["n"].get<long long>();
  // Without the key the field stays null, which readers take as "unchanged", unlike an empty
  // object.
  if (j.contains("store")) {
    if (!j["store"].is_object()) return false;
    f.store = j["store"];
  }
  if (j.contains("an")) {
    if (!j["an"].is_array()) return false;
    for (const Json& a : j["an"]) {
      if (!a.is_string()) return false;
      f.analytics.push_back(a.get<std::string>());
    }
  }
  if (j.contains("moved")) {
    if (!j["moved"].is_object()) return false;
    f.moved = j["moved"];
  }
  return true;
}

}  // namespace

std::optional<Replay> ReadReplay(const std::string& text, std::string& error, const std::string* requiredVersion) {
  Replay r;
  std::istringstream in(text);
  std::string line;
  // Hashing no bytes gives the starting value that the later calls extend.
  std::uint64_t checksum = Fnv1a(nullptr, 0);
  long long lineNo = 0;
  // Applies to the first frame when its line leaves out "dt".
  double dt = 1.0 / 60.0;
  bool ended = false;
  while (std::getline(in, line)) {
    ++lineNo;
    // Blank lines add nothing to the checksum but are counted, so line numbers in messages match
    // the text.
    if (line.empty()) continue;
    if (ended) {
      error = "the recording has lines after its end (line " + std::to_string(lineNo) + "); it was changed";
      return std::nullopt;
    }
    // Nesting is shallow in a recording; a deep line is not one of ours.
    const Json j = Json::parse(line, nullptr, false);
    // Parsing is told not to throw, so bad JSON arrives as a discarded value. The object test must
    // precede the value() calls below, which throw on other types.
    if (j.is_discarded() || !j.is_object()) {
      error = "line " + std::to_string(lineNo) + " of the recording is not valid JSON; it was changed or cut short";
      return std::nullopt;
    }
    if (lineNo == 1) {
      if (!j.contains("rubbleReplay") || j["rubbleReplay"] != 1) {
        error = "this is not a Rubble recording (no \"rubbleReplay\": 1 header)";
        return std::nullopt;
      }
      ReplayHeader& h = r.header;
      const Json version = j.value("version", Json());
      const Json seed = j.value("seed", Json());
      // The type test runs before the number is read. Negative seeds fail it, and the bound is the
      // largest 32-bit value, so the later cast loses nothing.
      if (!version.is_string() || !seed.is_number_unsigned() || seed.get<unsigned long long>() > 0xFFFFFFFFull ||
          !j.value("scene", Json()).is_string() || !j.value("store", Json()).is_object()) {
        error = "the recording's header is damaged";
        return std::nullopt;
      }
      h.version = version.get<std::string>();
      if (requiredVersion && h.version != *requiredVersion) {
        error = "it was recorded by " + h.version + " and this is " + *requiredVersion +
                "; a recording plays back only on the build that made it";
        return std::nullopt;
      }
      h.seed = static_cast<std::uint32_t>(seed.get<unsigned long long>());
      h.scene = j["scene"].get<std::string>();
      // Header keys that are absent take the defaults given here.
      h.networkReachable = j.value("networkReachable", true);
      h.servicesConfig = j.value("servicesConfig", std::string());
      h.store = j["store"];
      h.extra = j.value("extra", Json::object());
    } else if (j.contains("end")) {
      const Json frames = j.value("frames", Json()), sum = j.value("checksum", Json());
      // At this point the running checksum covers the non-blank lines above the end line, header
      // included.
      if (!frames.is_number_integer() || !sum.is_string() || sum.get<std::string>() != HexHash(checksum)) {
        error = "the recording's checksum does not match its content; it was changed after it was written";
        return std::nullopt;
      }
      if (frames.get<long long>() != static_cast<long long>(r.frames.size())) {
        error = "the recording's frame count does not match its content; it was changed after it was written";
        return std::nullopt;
      }
      ended = true;
      // Skips the hashing below, since the end line cannot be part of the sum it carries.
      continue;
    } else {
      ReplayFrame f;
      if (!ParseFrame(j, dt, f)) {
        error = "frame line " + std::to_string(lineNo) + " of the recording is damaged";
        return std::nullopt;
      }
      // Carried forward for the next line that leaves out its frame time.
      dt = f.dt;
      r.frames.push_back(std::move(f));
    }
    checksum = Fnv1a(line.data(), line.size(), checksum);
    // getline removed the newline, so it is added back. This makes line boundaries count: "ab"
    // then "c" hashes different input from "a" then "bc".
    checksum = Fnv1a("\n", 1, checksum);
  }
  if (lineNo == 0) {
    error = "the recording is empty";
    return std::nullopt;
  }
  // A recording that stops before its end line is still returned with its frames, and callers tell
  // it apart by this flag.
  r.complete = ended;
  return r;
}

}  // namespace rubble
