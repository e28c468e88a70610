/*
 * Checks the services that a game asks of its device: opening addresses, vibrating, keeping the
 * screen awake, network reachability and quitting. The tests install hooks, call Device, and then
 * look at what the hooks received, what state was stored and which warnings LogCapture caught.
 * Device keeps static state, so the fixture resets it before and after a test.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/device.h"

namespace rubble {
namespace {

// The open hook captures this fixture and appends to its list, so it is valid only as long as the
// fixture lives.
class DeviceServices : public ::testing::Test {
 protected:
  DeviceServices() {
    Device::Reset();
    Device::SetOpenHook([this](const std::string& url) { opened.push_back(url); });
  }
  ~DeviceServices() override { Device::Reset(); }
  std::vector<std::string> opened;
};

TEST_F(DeviceServices, OpenAddressAllowsOnlyWebAndStoreAddresses) {
  // The package id is appended to this base, and further parameters such as "&hl=en" are dropped.
  Device::Settings().storePageBase = "https://store.test/details?id=";
  struct Case {
    const char* address;
    const char* opens;  // nullptr: refused
  };
  const Case cases[] = {
      {"https://example.org/privacy", "https://example.org/privacy"},
      {"HTTP://example.org/a?b=c&d=e", "HTTP://example.org/a?b=c&d=e"},
      {"market://details?id=com.rubble.game", "https://store.test/details?id=com.rubble.game"},
      {"market://details?id=com.rubble.game&hl=en", "https://store.test/details?id=com.rubble.game"},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"mailto:someone@example.org", nullptr},
      {"ftp://example.org", nullptr},
      {"https://example.org/a b", nullptr},
      {"https://example.org/;rm -rf ~", nullptr},
      {"https://example.org/\n--help", nullptr},
      {"https:///nohost", nullptr},
      {"https:", nullptr},
      {"-https://example.org", nullptr},
      {"example.org", nullptr},
      {"", nullptr},
      {"market://search?q=x", nullptr},
      {"market://details?id=com.x;reboot", nullptr},
      {"market://details?id=", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    opened.clear();
    LogCapture log;
    const bool ok = Device::OpenAddress(c.address);
    if (c.opens) {
      EXPECT_TRUE(ok);
      // This has to stop the test on a mismatch, because the next check indexes the list.
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0], c.opens);
      EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(opened.empty());
      EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    }
  }
}

TEST_F(DeviceServices, RefusalSaysWhy) {
  LogCapture log;
  EXPECT_FALSE(Device::OpenAddress("file:///etc/passwd"));
  EXPECT_TRUE(log.Contains("Refused to open address: scheme \"file\" is not allowed", LogLevel::Warning));
  // Without a base there is no page to build, so even a well-formed package id is refused.
  Device::Settings().storePageBase.clear();
  EXPECT_FALSE(Device::OpenAddress("market://details?id=a.b"));
  EXPECT_TRUE(log.Contains("Refused to open address: no store page is configured", LogLevel::Warning));
}

TEST_F(DeviceServices, VibrateKeepAwakeReachabilityQuit) {
  int haptics = 0;
  // The hooks in this test refer to its local variables, so they must not be called after its body
  // ends.
  Device::SetVibrateHook([&] { ++haptics; });
  Device::Vibrate();
  Device::Vibrate();
  EXPECT_EQ(Device::VibrationCount(), 2);
  EXPECT_EQ(haptics, 2);

  std::vector<bool> awake;
  Device::SetKeepAwakeHook([&](bool on) { awake.push_back(on); });
  Device::SetKeepScreenAwake(true);
  EXPECT_TRUE(Device::KeepScreenAwake());
  EXPECT_EQ(awake, std::vector<bool>{true});

  EXPECT_EQ(Device::Reachability(), NetworkReachability::ViaLocalNetwork);
  Device::SetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(Device::Reachability(), NetworkReachability::NotReachable);
  EXPECT_EQ(ParseReachability("Carrier"), NetworkReachability::ViaCarrier);
  EXPECT_EQ(ParseReachability("wifi"), NetworkReachability::ViaLocalNetwork);
  EXPECT_EQ(ParseReachability("maybe"), std::nullopt);

  // Quit takes no engine argument, so an engine has to exist before the call for the request to
  // land on it.
  Engine engine;
  Device::Quit();
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(DeviceServices, ReachabilityFromEnvironment) {
  LogCapture log;
  setenv("RUBBLE_NETWORK", "none", 1);
  Device::ReadReachabilityFromEnvironment();
  EXPECT_EQ(Device::Reachability(), NetworkReachability::NotReachable);
  // The state is NotReachable here, which differs from the starting ViaLocalNetwork, so a bad word
  // that reset the state would show up.
  setenv("RUBBLE_NETWORK", "bogus", 1);
  Device::ReadReachabilityFromEnvironment();
  EXPECT_EQ(Device::Reachability(), NetworkReachability::NotReachable) << "a bad value changes nothing";
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  // The variable belongs to the whole process and would otherwise still be set for later tests.
  unsetenv("RUBBLE_NETWORK");
}

}  // namespace
}  // namespace rubble
