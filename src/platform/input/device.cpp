/*
 * Stands in for phone features on a desktop: vibration, keeping the screen awake, network state
 * and opening addresses. Everything lives in one shared state, and installed hooks receive the
 * requests. An address first passes CheckAddress, which may rewrite it, and only its result
 * reaches the open hook or the browser. Reset drops settings, counters and hooks together.
 */
#include "platform/input/device.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rubble {
namespace {

struct DeviceState {
  DeviceSettings settings;
  int vibrations = 0;
  bool keepAwake = false;
  std::function<void(const std::string&)> openHook;
  std::function<void()> vibrateHook;
  std::function<void(bool)> keepAwakeHook;
};

DeviceState& State() {
  static DeviceState s;
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters because tolower is undefined for negative char values other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Launches the browser without a shell: the address is one argv element of xdg-open. A
// double fork leaves no zombie and never blocks the frame on the browser.
void LaunchBrowser(const std::string& url) {
  const pid_t child = fork();
  if (child < 0) {
    Log::Warning("Could not open address: fork failed");
    return;
  }
  if (child == 0) {
    // The middle process exits at once, so the grandchild is adopted by the system, which reaps it
    // later.
    if (fork() == 0) {
      char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
      execvp("xdg-open", argv);
      // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied from
      // the game process, which would otherwise run or be flushed twice.
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  // Collects the middle process, which ends right after its own fork, so this wait is short.
  waitpid(child, &status, 0);
}

// Letters, digits, dots and underscores only, so an id cannot add a path or another query
// parameter to the store page address.
bool PackageIdOk(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  for (char c : id)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_')) return false;
  return true;
}

}  // namespace

std::optional<NetworkReachability> ParseReachability(std::string_view text) {
  // Case does not matter: "WiFi" becomes "wifi" and gives ViaLocalNetwork.
  const std::string t = Lower(text);
  if (t == "none" || t == "not_reachable" || t == "off") return NetworkReachability::NotReachable;
  if (t == "carrier" || t == "mobile") return NetworkReachability::ViaCarrier;
  if (t == "local" || t == "wifi" || t == "lan") return NetworkReachability::ViaLocalNetwork;
  return std::nullopt;
}

const char* ToString(NetworkReachability r) {
  switch (r) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ViaCarrier: return "ViaCarrier";
    case NetworkReachability::ViaLocalNetwork: return "ViaLocalNetwork";
  }
  return "?";
}

void Device::Vibrate() {
  // Counted before the hook runs, and also when no hook is set.
  ++State().vibrations;
  if (State().vibrateHook) State().vibrateHook();
}

int Device::VibrationCount() { return State().vibrations; }

void Device::SetKeepScreenAwake(bool on) {
  State().keepAwake = on;
  if (State().keepAwakeHook) State().keepAwakeHook(on);
}

bool Device::KeepScreenAwake() { return State().keepAwake; }

NetworkReachability Device::Reachability() { return State().settings.reachability; }
void Device::SetReachability(NetworkReachability r) { State().settings.reachability = r; }

void Device::ReadReachabilityFromEnvironment() {
  const char* v = std::getenv("RUBBLE_NETWORK");
  // An unset variable leaves the current setting alone, as does an unknown value after its
  // warning.
  if (!v) return;
  if (auto r = ParseReachability(v)) {
    SetReachability(*r);
  } else {
    Log::Warning(std::string("RUBBLE_NETWORK: unknown value \"") + v + "\" (use none, carrier or local)");
  }
}

std::optional<std::string> Device::CheckAddress(std::string_view address, std::string* why) {
  // Fills why only if the caller passed it; on success why is left untouched.
  auto refuse = [&](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (address.empty()) return refuse("empty address");
  if (address.size() > 2048) return refuse("address too long");
  for (char c : address) {
    const auto u = static_cast<unsigned char>(c);
    // Space and the codes below it are refused, as is DEL. Bytes from 0x80 up pass.
    if (u <= 0x20 || u == 0x7f) return refuse("address contains spaces or control characters");
  }
  const std::size_t colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return refuse("address has no scheme");
  const std::string scheme = Lower(address.substr(0, colon));
  const std::string_view rest = address.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/') return refuse("address has no host");
    return std::string(address);
  }
  if (scheme == "market") {
    constexpr std::string_view prefix = "//details?id=";
    if (rest.substr(0, prefix.size()) != prefix) return refuse("market address is not a details page");
    std::string_view id = rest.substr(prefix.size());
    if (const std::size_t amp = id.find('&'); amp != std::string_view::npos) id = id.substr(0, amp);
    if (!PackageIdOk(id)) return refuse("market address has a bad package id");
    if (State().settings.storePageBase.empty()) return refuse("no store page is configured");
    return State().settings.storePageBase + std::string(id);
  }
  return refuse("scheme \"" + scheme + "\" is not allowed");
}

bool Device::OpenAddress(std::string_view address) {
  std::string why;
  const std::optional<std::string> url = CheckAddress(address, &why);
  if (!url) {
    Log::Warning("Refused to open address: " + why);
    return false;
  }
  if (State().openHook) {
    // The hook takes the browser's place and gets the checked address, so a market address arrives
    // as a store page.
    State().openHook(*url);
  } else {
    LaunchBrowser(*url);
  }
  // True means that the address was accepted; a failed browser launch does not change it.
  return true;
}

void Device::Quit() {
  // Does nothing when no engine exists.
  if (Engine::HasCurrent()) Engine::Current().Quit();
}

DeviceSettings& Device::Settings() { return State().settings; }

// Setting a hook does not replay earlier requests; an empty function removes it.
void Device::SetOpenHook(std::function<void(const std::string&)> hook) { State().openHook = std::move(hook); }
void Device::SetVibrateHook(std::function<void()> hook) { State().vibrateHook = std::move(hook); }
void Device::SetKeepAwakeHook(std::function<void(bool)> hook) { State().keepAwakeHook = std::move(hook); }

void Device::Reset() { State() = DeviceState{}; }

}  // namespace rubble
