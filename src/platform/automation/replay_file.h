#pragma once
// The recording of a run, as JSON lines:
//   1. a header: format, the build's version, the random seed, the first scene, the device's
//      network, the service settings text and every stored value at start;
//   2. one line per frame: its real frame time ("dt", left out while unchanged), the input events
//      and the state-changing automation requests that came before it, and what the frame ended
//      with: a hash of every object's placement and activity ("h"), the number of active
//      objects ("n"), stored values that changed ("store") and new analytics events ("an");
//      every 60 frames also the placements of the objects that moved since the last such line;
//   3. an end line with the number of frames and a checksum of everything above it.
// A file whose checksum does not match, or that another version wrote, is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/hash.h"
#include "platform/core/reflection.h"
#include "platform/input/input_event.h"

namespace rubble {

struct ReplayHeader {
  std::string version;
  std::uint32_t seed = 0;
  std::string scene;              ///< first scene by name ("" = build index 0)
  bool networkReachable = true;
  std::string servicesConfig;     ///< text of the service settings file ("" = none)
  Json store = Json::object();    ///< key -> {"type": "int"|"float"|"string", "value": ...}
  Json extra = Json::object();    ///< what the game adds (e.g. "demo")
};

struct ReplayFrame {
  long long frame = 0;            ///< the engine's frame count after this frame
  double dt = 0;                  ///< real seconds the clock moved for this frame
  std::vector<InputEvent> input;  ///< pushed before this frame
  std::vector<Json> commands;     ///< automation requests handled before this frame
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

/// Parses a recording. On failure returns nothing and sets error to a sentence for the player.
/// With requiredVersion, a recording of any other version is refused first (its content is
/// not checked further: it cannot play here anyway).
std::optional<Replay> ReadReplay(const std::string& text, std::string& error, const std::string* requiredVersion = nullptr);

Json ToJson(const InputEvent& e);
bool FromJson(const Json& j, InputEvent& e);

std::string HexHash(std::uint64_t h);

}  // namespace rubble
