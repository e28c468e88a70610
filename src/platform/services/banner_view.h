#pragma once
// A banner of the primary ad SDK stand-in: created with unit, size and position, loaded with a
// request, then shown or hidden. The game draws the banners that are on screen.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/services/ad_types.h"

namespace rubble {

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, AdPosition position);
  BannerView(std::string unitId, AdSize size, AdPosition position);

  Event<> onLoaded;
  Event<const AdError&> onLoadFailed;
  Event<const AdValue&> onPaid;
  Event<> onImpression;
  Event<> onClicked;

  /// The result arrives on the main thread after the configured latency.
  void LoadAd(const AdRequest& request);
  /// Wanted on screen (a banner wants to be seen from creation until Hide).
  void Show();
  void Hide();
  /// Removes the banner for good; no event is raised after this.
  void Destroy();

  bool IsLoaded() const { return loaded; }
  bool IsDestroyed() const { return destroyed; }
  /// Drawn now: loaded, shown and not destroyed.
  bool IsOnScreen() const { return loaded && visible && !destroyed; }
  const std::string& UnitId() const { return unitId; }
  AdSize Size() const { return size; }
  AdPosition Position() const { return position; }
  std::string ResponseInfo() const;

  /// Every banner that is on screen, in creation order (what the game draws).
  static std::vector<std::shared_ptr<BannerView>> OnScreen();
  /// A tap on the banner (game or test).
  void Click();

 private:
  std::string unitId;
  AdSize size;
  AdPosition position;
  bool loaded = false;
  bool loading = false;
  bool visible = true;
  bool destroyed = false;
  bool impressionSent = false;
};

}  // namespace rubble
