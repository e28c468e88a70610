/*
 * Simulates banner ads: a load draws its outcome when it is requested and reports it after the
 * configured latency through the main service queue. Impression and paid events go out together,
 * once per banner, at the first moment it is both loaded and visible, whether a finished load or a
 * Show brings that about. Queued steps hold a shared pointer and recheck the destroyed flag, so a
 * banner outlives its pending steps but raises nothing once destroyed.
 */
#include "platform/services/banner_view.h"

#include <algorithm>

#include "platform/services/ad_sdk.h"
#include "platform/input/device.h"
#include "platform/services/service_queue.h"

namespace rubble {
namespace {
std::vector<std::weak_ptr<BannerView>>& Registry() {
  static std::vector<std::weak_ptr<BannerView>> banners;
  return banners;
}
}  // namespace

BannerView::BannerView(std::string unit, AdSize s, AdPosition p) : unitId(std::move(unit)), size(s), position(p) {}

std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size, AdPosition position) {
  auto view = std::make_shared<BannerView>(std::move(unitId), size, position);
  auto& r = Registry();
  // The registry holds weak pointers only and owns no banner; dead entries are pruned here, so it
  // does not grow with every banner ever made.
  std::erase_if(r, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
  r.push_back(view);
  return view;
}

std::string BannerView::ResponseInfo() const { return "{ adUnit: \"" + unitId + "\", adapter: \"stand-in\" }"; }

void BannerView::LoadAd(const AdRequest&) {
  if (destroyed) return;
  const BannerBehaviour& b = AdSdk::Config().banner;
  std::optional<AdError> error;
  if (!Device::IsReachable())
    error = AdError{kAdErrorNetwork, "Network error: no network connection."};
  else if (!AdSdk::DrawFill(b.fillRate))
    error = AdError{kAdErrorNoFill, "No fill."};
  loading = true;
  // Needs a banner owned by a shared_ptr, as Create makes it.
  auto self = shared_from_this();
  ServiceQueue::Main().PostAfter(b.loadLatency, [self, error] {
    self->loading = false;
    if (self->destroyed) return;
    // A failed load leaves the loaded flag as it was, so an earlier successful load keeps the
    // banner on screen.
    if (error) return self->onLoadFailed.Invoke(*error);
    self->loaded = true;
    self->onLoaded.Invoke();
    // Visible starts out true, so a banner never hidden reports its impression here. One hidden
    // during the load reports it at the next Show instead.
    if (self->IsOnScreen() && !self->impressionSent) {
      self->impressionSent = true;
      self->onImpression.Invoke();
      self->onPaid.Invoke({1000, "USD"});
    }
  });
}

void BannerView::Show() {
  if (destroyed) return;
  visible = true;
  if (IsOnScreen() && !impressionSent) {
    // Set before posting, so a second Show ahead of the queued step does not report the impression
    // twice.
    impressionSent = true;
    auto self = shared_from_this();
    ServiceQueue::Main().Post([self] {
      if (self->destroyed) return;
      self->onImpression.Invoke();
      self->onPaid.Invoke({1000, "USD"});
    });
  }
}

void BannerView::Hide() { visible = false; }
void BannerView::Destroy() { destroyed = true; }

void BannerView::Click() {
  if (!IsOnScreen()) return;
  auto self = shared_from_this();
  ServiceQueue::Main().Post([self] {
    if (!self->destroyed) self->onClicked.Invoke();
  });
}

std::vector<std::shared_ptr<BannerView>> BannerView::OnScreen() {
  std::vector<std::shared_ptr<BannerView>> out;
  for (const auto& w : Registry())
    if (auto v = w.lock(); v && v->IsOnScreen()) out.push_back(v);
  return out;
}

}  // namespace rubble
