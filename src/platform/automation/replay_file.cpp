/*
 * Reads a recorded run back from JSON lines and supplies the pieces its format rests on: the
 * build's version string, the hash text and the Json form of input events. Reading is one loop
 * that takes a bounded line, checks its nesting, parses it, and treats it as header, frame, slice
 * of a long stored text or end line. Slices complete the line before them, so a frame is held back
 * until the next frame, the end line or the end of input. A running checksum covers the lines
 * before the end line and is compared there. The first problem stops the reading with a sentence
 * in error.
 */
#include "platform/automation/replay_file.h"

#include <cctype>
#include <cstdio>
#include <sstream>

#include "platform/core/json_text.h"

#ifndef RUBBLE_VERSION
#define RUBBLE_VERSION "0"
#endif
#ifndef RUBBLE_BUILD_TYPE
#define RUBBLE_BUILD_TYPE ""
#endif

namespace rubble {

// Recordings are compared with this text for equality, so a change to any part of it makes earlier
// recordings unplayable where a version is required. With the fallback macros and GCC 13 it is
// "rubble 0 gcc 13".
std::string BuildVersion() {
  std::string v = std::string("rubble ") + RUBBLE_VERSION;
  if (*RUBBLE_BUILD_TYPE) v += std::string(" ") + RUBBLE_BUILD_TYPE;
#if defined(__clang__)
  // Clang defines __GNUC__ too, so it has to be tested first or it would be reported as gcc.
  v += " clang " + std::to_string(__clang_major__);
#elif defined(__GNUC__)
  v += " gcc " + std::to_string(__GNUC__);
#endif
  return v;
}

std::string HexHash(std::uint64_t h) {
  // Sixteen digits and the terminating zero. The padding keeps the length fixed: 255 becomes
  // 00000000000000ff. The end line's checksum is compared as text, so padding and lower case
  // matter.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Writes just the fields that the kind uses, to keep frame lines short. Kinds, buttons and keys
// are stored as their enum numbers, so reordering those enums changes what an existing recording
// means.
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

bool FromJson(const Json& j, InputEvent& e) {
  int kind = 0;
  // The upper bound relies on FocusLost being the last kind; a kind added after it would be
  // refused here.
  if (!j.is_object() || !j.contains("k") || !FromJson(j["k"], kind) || kind < 0 ||
      kind > static_cast<int>(InputEventKind::FocusLost))
    return false;
  // Clears whatever the caller's event held, so fields absent from the Json have their defaults. A
  // bad kind leaves e untouched, but a bad field further down leaves it partly filled.
  e = InputEvent{};
  e.kind = static_cast<InputEventKind>(kind);
  if (j.contains("id") && !FromJson(j["id"], e.id)) return false;
  if (j.contains("p") && !FromJson(j["p"], e.position)) return false;
  if (j.contains("w") && !FromJson(j["w"], e.wheel)) return false;
  if (j.contains("b")) {
    int b = 0;
    // The range is checked on the int before the cast, so Count itself and anything above it never
    // becomes a MouseButton.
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

// The returns use the comma operator: why is assigned first, then false is the result. The texts
// start in mid-sentence because the caller puts the key in front of them.
bool IsStoreEntry(const Json& v, std::string& why) {
  if (!v.is_object()) return why = "must be an object {\"type\", \"value\"}", false;
  const auto type = v.find("type");
  const auto value = v.find("value");
  if (type == v.end() || !type->is_string()) return why = "\"type\" must be \"int\", \"float\" or \"string\"", false;
  if (value == v.end()) return why = "has no \"value\"", false;
  const std::string& t = type->get_ref<const std::string&>();
  int i = 0;
  if (t == "int") {
    // The parsed number is thrown away; the conversion serves only as the type and range check.
    if (!FromJson(*value, i)) return why = "\"value\" must be a whole number in int range", false;
  } else if (t == "float") {
    // Whole numbers pass as well, so a float stored as 3 rather than 3.0 is valid.
    if (!value->is_number()) return why = "\"value\" must be a number", false;
  } else if (t == "string") {
    if (!value->is_string()) return why = "\"value\" must be a string", false;
  } else {
    return why = "\"type\" must be \"int\", \"float\" or \"string\"", false;
  }
  return true;
}

namespace {

// Reads one line of at most maxBytes (without its newline). False at the end of the input;
// tooLong when the line goes on past the bound (the rest is not read).
bool ReadLine(std::istream& in, std::string& line, std::size_t maxBytes, bool& tooLong) {
  line.clear();
  tooLong = false;
  bool any = false;
  // Reading in chunks lets the length be checked as the line grows, so an endless line is given up
  // soon after maxBytes instead of being loaded whole.
  char chunk[65536];
  for (;;) {
    in.getline(chunk, sizeof chunk);
    // gcount includes the newline when getline found one, but not when it stopped at the end of
    // input or at a full chunk. That is why only the last case below subtracts one: "abc" with its
    // newline gives 4, and 3 are appended.
    const auto got = static_cast<std::size_t>(in.gcount());
    any = any || got > 0;
    // Tested before fail(), because reading nothing at the end of input sets both flags. any then
    // tells a last line without a newline from no line at all.
    if (in.eof()) {
      // The last line, without a newline.
      if (line.size() + got > maxBytes) return tooLong = true, true;
      line.append(chunk, got);
      return any;
    }
    if (in.fail()) {
      // The chunk filled up before the newline: the line goes on.
      in.clear();
      // A full chunk sets failbit, which had to be cleared or the next getline would extract
      // nothing. The size is checked before appending, so line never grows past maxBytes.
      if (line.size() + got > maxBytes) return tooLong = true, true;
      line.append(chunk, got);
      continue;
    }
    if (line.size() + got - 1 > maxBytes) return tooLong = true, true;
    line.append(chunk, got - 1);  // without the newline
    return true;
  }
}

// Each check sets why to what is wrong with the field and returns false.
bool Field(bool ok, std::string& why, const char* field, const char* expected) {
  // Returns ok unchanged so that a check and its message fit in one condition; why is written only
  // on failure.
  if (!ok) why = std::string("\"") + field + "\" " + expected;
  return ok;
}

bool ParseStoreChanges(const Json& j, bool allowDeleted, std::string& why) {
  if (!Field(j.is_object(), why, "store", "must be an object of stored values")) return false;
  for (const auto& [k, v] : j.items()) {
    // In a frame, null means that the key was deleted. The header lists the values present at the
    // start, so null is refused there.
    if (allowDeleted && v.is_null()) continue;
    std::string what;
    if (!IsStoreEntry(v, what)) return why = "\"store\" entry \"" + k + "\" " + what, false;
    if (const auto parts = v.find("parts"); parts != v.end()) {
      // PendingParts later reads this count as unsigned and appends to the value as a string;
      // either access would throw on another type.
      if (!parts->is_number_unsigned() || v["type"] != "string")
        return why = "\"store\" entry \"" + k + "\" has \"parts\" that is not a count of slices of a string", false;
    }
  }
  return true;
}

bool ParseFrame(const Json& j, double previousDt, ReplayFrame& f, std::string& why) {
  // Indexing a const Json with a missing key is undefined, so each j[...] below has to come after
  // has() for the same key.
  const auto has = [&](const char* k) { return j.contains(k); };
  if (!Field(has("f") && j["f"].is_number_integer(), why, "f", "must be the frame number")) return false;
  f.frame = j["f"].get<long long>();
  // A frame without "dt" lasted as long as the one before it, so the caller must pass that frame's
  // value.
  f.dt = previousDt;
  if (has("dt") && !Field(FromJson(j["dt"], f.dt) && f.dt >= 0 && f.dt <= 60, why, "dt", "must be seconds from 0 to 60"))
    return false;
  if (has("in")) {
    if (!Field(j["in"].is_array(), why, "in", "must be a list of input events")) return false;
    for (const Json& e : j["in"]) {
      InputEvent ev;
      if (!Field(FromJson(e, ev), why, "in", "holds an input event that is not one")) return false;
      f.input.push_back(ev);
    }
  }
  if (has("cmd")) {
    if (!Field(j["cmd"].is_array(), why, "cmd", "must be a list of requests")) return false;
    for (const Json& c : j["cmd"]) {
      if (!Field(c.is_object(), why, "cmd", "holds a request that is not an object")) return false;
      f.commands.push_back(c);
    }
  }
  if (has("wc")) {
    if (!Field(j["wc"].is_array(), why, "wc", "must be a list of [reading, count] pairs")) return false;
    for (const Json& run : j["wc"]) {
      // The bound of 2^62 keeps the count well inside long long for the cast below. A pair [5, 60]
      // stands for sixty readings in a row that gave 5.
      if (!Field(run.is_array() && run.size() == 2 && run[0].is_number_integer() && run[1].is_number_unsigned() &&
                     run[1].get<unsigned long long>() > 0 && run[1].get<unsigned long long>() < (1ull << 62),
                 why, "wc", "must be a list of [reading, count] pairs"))
        return false;
      f.wallClock.push_back({run[0].get<std::int64_t>(), static_cast<long long>(run[1].get<unsigned long long>())});
    }
  }
  if (!Field(has("h") && j["h"].is_string(), why, "h", "must be the state hash")) return false;
  const std::string& hash = j["h"].get_ref<const std::string&>();
  // One to sixteen hexadecimal digits always fit 64 bits, so stoull below can neither overflow nor
  // throw. The digit test also rules out the signs, spaces and 0x prefix that stoull would accept:
  // "ff" gives 255, "0xff" is refused.
  bool hex = !hash.empty() && hash.size() <= 16;
  for (const char c : hash) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
  if (!Field(hex, why, "h", "must be the state hash (up to 16 hexadecimal digits)")) return false;
  f.hash = std::stoull(hash, nullptr, 16);
  if (!Field(has("n") && j["n"].is_number_integer() && j["n"].get<long long>() >= 0, why, "n",
             "must be the number of active objects"))
    return false;
  f.activeObjects = j["n"].get<long long>();
  if (has("store")) {
    if (!ParseStoreChanges(j["store"], true, why)) return false;
    f.store = j["store"];
  }
  if (has("an")) {
    if (!Field(j["an"].is_array(), why, "an", "must be a list of analytics events")) return false;
    for (const Json& a : j["an"]) {
      if (!Field(a.is_string(), why, "an", "holds an analytics event that is not a string")) return false;
      f.analytics.push_back(a.get<std::string>());
    }
  }
  if (has("moved")) {
    if (!Field(j["moved"].is_object(), why, "moved", "must be an object of placements")) return false;
    for (const auto& [path, v] : j["moved"].items()) {
      // The size is tested first so that the four indexed reads stay inside the array.
      const bool placement = v.is_array() && v.size() == 4 && v[0].is_number() && v[1].is_number() && v[2].is_number() &&
                             v[3].is_boolean();
      if (!placement && !v.is_null())
        return why = "\"moved\" entry \"" + path + "\" must be [x, y, z, active] or null", false;
    }
    f.moved = j["moved"];
  }
  return true;
}

// Fails in two ways: a version mismatch puts a complete sentence in error, while a bad field sets
// only why, which the caller wraps. The version is compared before the other fields, so a
// recording from another build is reported as that and not as damaged.
bool ParseHeader(const Json& j, ReplayHeader& h, std::string& why, std::string& error, const std::string* requiredVersion) {
  const auto has = [&](const char* k) { return j.contains(k); };
  if (!Field(has("version") && j["version"].is_string(), why, "version", "must be a string")) return false;
  h.version = j["version"].get<std::string>();
  if (requiredVersion && h.version != *requiredVersion) {
    error = "it was recorded by " + h.version + " and this is " + *requiredVersion +
            "; a recording plays back only on the build that made it";
    return false;
  }
  // Checked as 64 bits before the cast, which would otherwise silently cut a larger seed down to
  // its low 32 bits.
  if (!Field(has("seed") && j["seed"].is_number_unsigned() && j["seed"].get<unsigned long long>() <= 0xFFFFFFFFull, why,
             "seed", "must be a whole number from 0 to 4294967295"))
    return false;
  h.seed = static_cast<std::uint32_t>(j["seed"].get<unsigned long long>());
  if (!Field(has("scene") && j["scene"].is_string(), why, "scene", "must be a scene name")) return false;
  h.scene = j["scene"].get<std::string>();
  if (has("networkReachable") && !Field(FromJson(j["networkReachable"], h.networkReachable), why, "networkReachable",
                                        "must be true or false"))
    return false;
  if (has("servicesConfig") &&
      !Field(FromJson(j["servicesConfig"], h.servicesConfig), why, "servicesConfig", "must be a string"))
    return false;
  if (has("wallClock")) {
    if (!Field(j["wallClock"].is_number_integer(), why, "wallClock", "must be seconds since 1970")) return false;
    h.wallClock = j["wallClock"].get<std::int64_t>();
  }
  if (!Field(has("store"), why, "store", "is missing") || !ParseStoreChanges(j["store"], false, why)) return false;
  h.store = j["store"];
  if (has("extra") && !Field(j["extra"].is_object(), why, "extra", "must be an object")) return false;
  h.extra = j.value("extra", Json::object());
  return true;
}

// Slices of long stored texts that the lines after a header or frame line still owe it.
struct PendingParts {
  // Points into the header or frame being completed, so that object must stay in place until
  // Done().
  Json* store = nullptr;
  std::vector<std::pair<std::string, unsigned long long>> owed;  // key, slices, in key order

  // Needs a store that ParseStoreChanges has accepted. "parts" is removed from each entry, leaving
  // just the type and the value; deleted keys and a null store owe nothing.
  void Expect(Json& s) {
    store = &s;
    owed.clear();
    if (s.is_object())
      for (auto& [k, v] : s.items())
        if (v.is_object() && v.contains("parts")) {
          const unsigned long long n = v["parts"].get<unsigned long long>();
          v.erase("parts");
          if (n > 0) owed.emplace_back(k, n);
        }
  }
  bool Done() const { return owed.empty(); }
  // Call only while something is owed. With value "ab" and two parts, the slices "cd" and "ef"
  // make "abcdef", and the second one removes the key from the list.
  void Take(const std::string& slice) {
    (*store)[owed.front().first]["value"].get_ref<std::string&>() += slice;
    if (--owed.front().second == 0) owed.erase(owed.begin());
  }
};

}  // namespace

std::optional<Replay> ReadReplay(const std::string& text, std::string& error, const std::string* requiredVersion) {
  std::istringstream in(text);
  return ReadReplay(in, error, requiredVersion);
}

std::optional<Replay> ReadReplay(std::istream& in, std::string& error, const std::string* requiredVersion) {
  Replay r;
  std::string line;
  // The hash of no bytes is the starting value; each line is then chained onto the result so far.
  std::uint64_t checksum = Fnv1a(nullptr, 0);
  long long lineNo = 0;
  // Used by the first frames if they carry no "dt" of their own.
  double dt = 1.0 / 60.0;
  bool ended = false, tooLong = false;
  PendingParts parts;
  // Frames wait here until their owed slices have come.
  // (A flag beside a plain frame rather than an optional: GCC's sanitizer builds see the
  // optional's JSON members as maybe uninitialised.)
  ReplayFrame frame;
  bool haveFrame = false;
  // Clearing the flag makes a second call harmless: the end line and the code after the loop both
  // call this, and the last frame must be stored once.
  const auto keepFrame = [&] {
    if (haveFrame) r.frames.push_back(std::move(frame));
    haveFrame = false;
  };
  const auto refuse = [&](std::string what) {
    error = std::move(what);
    return std::nullopt;
  };
  // Valid only while slices are owed, since it reads the front of the list.
  const auto owedText = [&] {
    return "line " + std::to_string(lineNo) + " of the recording: " + std::to_string(parts.owed.front().second) +
           " more slices of stored value \"" + parts.owed.front().first + "\" were expected; it was changed or cut short";
  };
  while (ReadLine(in, line, kMaxReplayLineBytes, tooLong)) {
    ++lineNo;
    if (tooLong)
      return refuse("line " + std::to_string(lineNo) + " of the recording is longer than " +
                    std::to_string(kMaxReplayLineBytes >> 20) + " MiB; it is not one this game wrote");
    // Empty lines count towards the line numbers in messages but stay out of the checksum, and
    // they are accepted even after the end line.
    if (line.empty()) continue;
    if (ended) return refuse("the recording has lines after its end (line " + std::to_string(lineNo) + "); it was changed");
    // Recordings nest a few levels; a deep line is not one of ours, and parsing it would use
    // stack in proportion to its depth.
    if (!NestingWithin(line, kMaxReplayNesting))
      return refuse("line " + std::to_string(lineNo) + " of the recording nests deeper than " +
                    std::to_string(kMaxReplayNesting) + " levels; it is not one this game wrote");
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    const Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object())
      return refuse("line " + std::to_string(lineNo) + " of the recording is not valid JSON; it was changed or cut short");
    std::string why;
    // Slices are handled before any other kind of line, because while some are owed nothing else
    // may come. They go on to the checksum below like header and frame lines.
    if (j.size() == 1 && j.contains("more")) {
      if (parts.Done() || !j["more"].is_string())
        return refuse("line " + std::to_string(lineNo) + " of the recording is a slice of a stored value that no line asked for; it was changed");
      parts.Take(j["more"].get<std::string>());
    } else if (!parts.Done()) {
      return refuse(owedText());
    } else if (lineNo == 1) {
      if (!j.contains("rubbleReplay") || j["rubbleReplay"] != 1)
        return refuse("this is not a Rubble recording (no \"rubbleReplay\": 1 header)");
      if (!ParseHeader(j, r.header, why, error, requiredVersion)) {
        // Keeps the version sentence if ParseHeader has already written one.
        if (error.empty()) error = "the recording's header is damaged: " + why;
        return std::nullopt;
      }
      parts.Expect(r.header.store);
    } else if (j.contains("end")) {
      // The last frame is still waiting, and it has to be stored before the frames are counted
      // below.
      keepFrame();
      const Json frames = j.value("frames", Json()), sum = j.value("checksum", Json());
      // The checksum so far covers everything above this line. The end line leaves through
      // continue, so it never enters its own sum.
      if (j["end"] != true || !frames.is_number_integer() || !sum.is_string() || sum.get<std::string>() != HexHash(checksum))
        return refuse("the recording's checksum does not match its content; it was changed after it was written");
      if (frames.get<long long>() != static_cast<long long>(r.frames.size()))
        return refuse("the recording's frame count does not match its content; it was changed after it was written");
      ended = true;
      continue;
    } else {
      // No slices are owed at this point, so the previous frame is complete and can be moved into
      // the list before its variable is reused.
      keepFrame();
      frame = ReplayFrame{};
      haveFrame = true;
      if (!ParseFrame(j, dt, frame, why))
        return refuse("frame line " + std::to_string(lineNo) + " of the recording is damaged: " + why);
      // Carried to the next frame: after a "dt" of 0.5, frames without one also last 0.5 until
      // another value appears.
      dt = frame.dt;
      parts.Expect(frame.store);
    }
    // ReadLine drops the newline, so it is hashed separately. This makes line boundaries count and
    // gives the same sum whether or not the last line ended with one.
    checksum = Fnv1a(line.data(), line.size(), checksum);
    checksum = Fnv1a("\n", 1, checksum);
  }
  if (in.bad()) return refuse("the recording cannot be read");
  if (lineNo == 0) return refuse("the recording is empty");
  // Catches input that stops in the middle of a long stored text, where no further line came to
  // reveal it.
  if (!parts.Done()) return refuse(owedText());
  keepFrame();
  // Input that stops without an end line still returns its frames, with complete false; no
  // checksum or frame count was compared in that case.
  r.complete = ended;
  return r;
}

}  // namespace rubble
