// Many resolutions at the same moment while the one-shot key is set: exactly one of them takes its
// server, the others find the key gone and fall back to the default key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "connection/resolve.h"
#include "tests/stress/stress_support.h"
#include "tests/support/profile_folder.h"

namespace {

constexpr int kTakers = 8;   // resolutions at once
constexpr int kRounds = 25;  // per unit of QL_STRESS_SCALE
constexpr char kProfile[] =
    "[Brontel]\nMServer=USUAL\nMServer..=ONCE\n"
    "[Servers]\nUSUAL=TCP:usual\nONCE=TCP:once\n";
// What a child reports by its exit code.
enum Took { kTookOnce = 0, kTookUsual = 1, kTookNeither = 2 };

Took ResolveOnce() {
  uint32_t signature = 0;
  char connect[kConnectSize] = {};
  char username[kUsernameSize];
  char password[kPasswordSize];
  if (ResolveLoginFromProfile("App", nullptr, &signature, connect, username, password) != 1)
    return kTookNeither;
  if (std::strcmp(connect, "CN_IPTCP:once[6001]") == 0) return kTookOnce;
  return std::strcmp(connect, "CN_IPTCP:usual[6001]") == 0 ? kTookUsual : kTookNeither;
}

TEST(OneShotTakers, ExactlyOneResolutionTakesTheKey) {
  const int rounds = kRounds * StressScale();
  int roundsTakenOnce = 0;
  for (int round = 0; round < rounds && !::testing::Test::HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    WriteProfile(kProfile);
    StartGun gun;
    ASSERT_TRUE(gun.Made());
    const std::vector<pid_t> children = ForkRunners(kTakers, gun, [](int) { return ResolveOnce(); });
    ASSERT_EQ(children.size(), static_cast<size_t>(kTakers));
    gun.Fire();
    int once = 0;
    int usual = 0;
    for (pid_t child : children) {
      const int took = WaitForChild(child);
      once += took == kTookOnce;
      usual += took == kTookUsual;
    }
    EXPECT_EQ(once, 1) << "resolutions that took the one-shot key";
    EXPECT_EQ(usual, kTakers - 1) << "resolutions that fell back to the default key";
    EXPECT_EQ(ReadProfile().find("MServer.."), std::string::npos) << "the one-shot key is still there";
    roundsTakenOnce += once == 1;
  }
  std::cout << rounds << " rounds of " << kTakers
            << " resolutions at once: the one-shot key taken exactly once in " << roundsTakenOnce << "\n";
}

}  // namespace
