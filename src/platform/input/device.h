#pragma once
// Device services: vibration, keep-screen-awake, network reachability, opening an address in
// the browser or store, quitting. Platform backends install hooks; tests install a capture hook
// for addresses and read the counters.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rubble {

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalNetwork };

/// "none"/"not_reachable", "carrier", "local"/"wifi" (case-insensitive); nullopt otherwise.
std::optional<NetworkReachability> ParseReachability(std::string_view text);
const char* ToString(NetworkReachability r);

struct DeviceSettings {
  /// Store page equivalent opened for "market://details?id=<package>"; the package id is
  /// appended. Empty: market addresses are refused.
  std::string storePageBase = "https://store.example.com/apps/details?id=";
  NetworkReachability reachability = NetworkReachability::ViaLocalNetwork;
};

class Device {
 public:
  /// One short vibration; counted (haptics backends hook in through SetVibrateHook).
  static void Vibrate();
  static int VibrationCount();

  /// Keeps the screen from sleeping while on.
  static void SetKeepScreenAwake(bool on);
  static bool KeepScreenAwake();

  static NetworkReachability Reachability();
  static void SetReachability(NetworkReachability r);
  /// Any network at all (carrier or local).
  static bool IsReachable() { return Reachability() != NetworkReachability::NotReachable; }
  /// No network (false) or the local network (true).
  static void SetReachable(bool reachable) {
    SetReachability(reachable ? NetworkReachability::ViaLocalNetwork : NetworkReachability::NotReachable);
  }
  /// Reads RUBBLE_NETWORK ("none", "carrier", "local") when it is set; a bad value is logged.
  static void ReadReachabilityFromEnvironment();

  /// Opens an http or https address in the browser, or a "market://details?id=<package>"
  /// address as the store page in the browser. Any other address is refused with a warning.
  /// Returns whether the address was handed on.
  static bool OpenAddress(std::string_view address);
  /// What OpenAddress would hand to the browser, or nullopt when it is refused (with the
  /// reason in `why`).
  static std::optional<std::string> CheckAddress(std::string_view address, std::string* why = nullptr);

  /// Ends the application after this frame (through the current engine).
  static void Quit();

  static DeviceSettings& Settings();

  // ---- hooks ----
  /// Replaces how checked addresses are opened (default: xdg-open in a child process, the
  /// address as its only argument). Tests capture here.
  static void SetOpenHook(std::function<void(const std::string& url)> hook);
  static void SetVibrateHook(std::function<void()> hook);
  static void SetKeepAwakeHook(std::function<void(bool)> hook);
  /// Counters, flags, settings and hooks back to their defaults.
  static void Reset();
};

}  // namespace rubble
