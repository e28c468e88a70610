/*
 * Takes a BannerView through loading, showing, hiding and destroying, and checks which events
 * arrive and what is on screen. LoadAd delivers its result later through the service queue, so a
 * test attaches its handlers first, requests the load and then pumps with Run before checking.
 */
#include "platform/services/banner_view.h"

#include "platform/services/ad_sdk.h"
#include "platform/input/device.h"
#include "services/services_fixture.h"

namespace rubble {
namespace {

using BannerViews = test::ServicesTest;

TEST_F(BannerViews, LoadShowHideAndDestroy) {
  auto view = BannerView::Create("banner", AdSize::MediumRectangle, AdPosition::Bottom);
  int loaded = 0, impressions = 0;
  view->onLoaded.Add([&] {
    ++loaded;
    view->Hide();  // a banner that loads while it should be hidden stays hidden
  });
  view->onImpression.Add([&] { ++impressions; });
  view->LoadAd({});
  EXPECT_FALSE(view->IsLoaded());
  Run(1);
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(view->IsOnScreen());
  EXPECT_TRUE(BannerView::OnScreen().empty());
  EXPECT_EQ(impressions, 0);
  view->Show();
  // Loading alone raised no impression; the count goes from 0 to 1 once the view has been shown
  // and the queue pumped.
  Run(0.1);
  EXPECT_TRUE(view->IsOnScreen());
  EXPECT_EQ(BannerView::OnScreen().size(), 1u);
  EXPECT_EQ(impressions, 1);
  EXPECT_EQ(AdSizeWidth(view->Size()), 300);
  view->Destroy();
  EXPECT_TRUE(BannerView::OnScreen().empty());
}

TEST_F(BannerViews, FailedLoadLeavesAViewThatShowsNothing) {
  Device::SetReachable(false);
  auto view = BannerView::Create("banner", AdSize::Banner, AdPosition::Top);
  std::string error;
  view->onLoadFailed.Add([&](const AdError& e) { error = e.message; });
  view->LoadAd({});
  Run(1);
  EXPECT_EQ(error, "Network error: no network connection.");
  // Show is allowed on a view whose load failed, and leaves the screen empty.
  view->Show();
  EXPECT_FALSE(view->IsOnScreen());
}

TEST_F(BannerViews, DestroyedWhileLoadingRaisesNothing) {
  auto view = BannerView::Create("banner", AdSize::SmartBanner, AdPosition::Center);
  bool loaded = false;
  view->onLoaded.Add([&] { loaded = true; });
  view->LoadAd({});
  // The queue has not been pumped since LoadAd, so the view goes away before its result is
  // delivered.
  view->Destroy();
  Run(1);
  EXPECT_FALSE(loaded);
}

}  // namespace
}  // namespace rubble
