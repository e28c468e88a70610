#pragma once
// The recording of a run, as JSON lines:
//   1. a header: format, the build's version, the random seed, the first scene, the device's
//      network, the service settings text, the wall clock's reading at start and every stored
//      value at start;
//   2. one line per frame: its real frame time ("dt", left out while unchanged), the input events
//      and the state-changing automation requests that came before it, the wall clock's readings
//      since the last frame ("wc", left out while they all equal the last one), and what the
//      frame ended with: a hash of every object's placement and activity ("h"), the number of
//      active objects ("n"), stored values that changed ("store") and new analytics events
//      ("an"); every 60 frames also the placements of the objects that moved since the last
//      such line;
//   3. an end line with the number of frames and a checksum of everything above it.
// A long stored text does not fit one line: the header or frame line holds its first slice and
// says how many follow ("parts"), and that many lines {"more": "<slice>"} come right after it,
// in key order.
//
// Nothing of a file is trusted: a file whose checksum does not match, that another version
// wrote, with a line longer than kMaxReplayLineBytes, nesting deeper than kMaxReplayNesting, or
// any field of the wrong type or out of range is refused with a sentence that names the line and
// the field.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/hash.h"
#include "platform/core/reflection.h"
#include "platform/input/input_event.h"

namespace rubble {

/// Longest line a recording may hold; the recorder keeps every line below it.
inline constexpr std::size_t kMaxReplayLineBytes = 64u << 20;
/// Deepest nesting of arrays and objects in a line (recordings nest a few levels; automation
/// requests in them a few more).
inline constexpr std::size_t kMaxReplayNesting = 64;

/// Wall clock readings: count readings in a row that all gave the same time.
struct WallClockRun {
  std::int64_t reading = 0;
  long long count = 0;
};

struct ReplayHeader {
  std::string version;
  std::uint32_t seed = 0;
  std::string scene;              ///< first scene by name ("" = build index 0)
  bool networkReachable = true;
  std::string servicesConfig;     ///< text of the service settings file ("" = none)
  std::optional<std::int64_t> wallClock;  ///< the wall clock's reading when recording began
  Json store = Json::object();    ///< key -> {"type": "int"|"float"|"string", "value": ...}
  Json extra = Json::object();    ///< what the game adds (e.g. "demo")
};

struct ReplayFrame {
  long long frame = 0;            ///< the engine's frame count after this frame
  double dt = 0;                  ///< real seconds the clock moved for this frame
  std::vector<InputEvent> input;  ///< pushed before this frame
  std::vector<Json> commands;     ///< automation requests handled before this frame
  std::vector<WallClockRun> wallClock;  ///< readings since the last frame; empty: all as the last
  std::uint64_t hash = 0;
  long long activeObjects = 0;
  Json store;                     ///< changed keys -> value (null: deleted); null when unchanged
  std::vector<std::string> analytics;
  Json moved;                     ///< path -> [x, y, z, active] (null: gone) on keyframes; null otherwise
};

struct Replay {
  ReplayHeader header;
  std::vector<ReplayFrame> frames;
  bool complete = false;          ///< ended with a valid end line
};

/// The version string written into recordings and compared on replay.
std::string BuildVersion();

/// Parses a recording line by line. On failure returns nothing and sets error to a sentence for
/// the player. With requiredVersion, a recording of any other version is refused first (its
/// content is not checked further: it cannot play here anyway).
std::optional<Replay> ReadReplay(std::istream& in, std::string& error, const std::string* requiredVersion = nullptr);
std::optional<Replay> ReadReplay(const std::string& text, std::string& error, const std::string* requiredVersion = nullptr);

/// Whether v is a stored value as recordings hold it: {"type": "int"|"float"|"string",
/// "value": ...} with a value of that type (and of int range for "int"). why names what is wrong.
bool IsStoreEntry(const Json& v, std::string& why);

Json ToJson(const InputEvent& e);
bool FromJson(const Json& j, InputEvent& e);

std::string HexHash(std::uint64_t h);

}  // namespace rubble
