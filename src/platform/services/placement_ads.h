#pragma once
// The second advertising network stand-in: initialised with a game id, it loads and shows named
// placements (interstitial or rewarded videos) and reports to listeners on the main thread.
// Listeners are not owned; events for a listener destroyed meanwhile are dropped.
#include <string>

#include "platform/services/listener_life.h"
#include "platform/services/services_config.h"

namespace rubble {

enum class PlacementInitError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class PlacementLoadError { Unknown, Initialization, NoFill, InternalError, InvalidArgument, Timeout };
enum class PlacementShowError { Unknown, NotInitialized, NotReady, VideoPlayerError, InvalidArgument, NoConnection, AlreadyShowing, InternalError };
enum class PlacementShowCompletion { Completed, Skipped };

class PlacementInitListener : public ListenerLife {
 public:
  virtual ~PlacementInitListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(PlacementInitError error, const std::string& message) = 0;
};

class PlacementLoadListener : public ListenerLife {
 public:
  virtual ~PlacementLoadListener() = default;
  virtual void OnPlacementLoaded(const std::string& placementId) = 0;
  virtual void OnPlacementFailedToLoad(const std::string& placementId, PlacementLoadError error, const std::string& message) = 0;
};

class PlacementShowListener : public ListenerLife {
 public:
  virtual ~PlacementShowListener() = default;
  virtual void OnShowStart(const std::string& placementId) = 0;
  virtual void OnShowClick(const std::string& placementId) = 0;
  virtual void OnShowFailure(const std::string& placementId, PlacementShowError error, const std::string& message) = 0;
  virtual void OnShowComplete(const std::string& placementId, PlacementShowCompletion completion) = 0;
};

class PlacementAds {
 public:
  static void Initialize(const std::string& gameId, bool testMode, PlacementInitListener* listener);
  static bool IsInitialized();
  static bool IsSupported();
  static void Load(const std::string& placementId, PlacementLoadListener* listener);
  /// Shows a loaded placement; a placement is used up by its show and must be loaded again.
  static void Show(const std::string& placementId, PlacementShowListener* listener);
  static bool IsLoaded(const std::string& placementId);

  static const std::string& GameId();
  static bool TestMode();
  static void Configure(const PlacementAdsConfig& config);
  static const PlacementAdsConfig& Config();
  static void Reset();
};

}  // namespace rubble
