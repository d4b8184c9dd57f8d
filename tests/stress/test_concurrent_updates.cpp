// Many processes updating one profile file at the same moment, each its own keys: every update is in
// the file at the end, none lost to another writer's rewrite.
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/stress/stress_support.h"
#include "tests/support/provider_folder.h"

namespace {

constexpr int kProcesses = 8;
constexpr int kUpdates = 200;  // per process and unit of QL_STRESS_SCALE
constexpr char kSection[] = "Load";
// "p" and "u" with up to 10 digits each, and the NUL.
constexpr size_t kValueBytes = 24;

std::string KeyOf(int process, int update) {
  return "p" + std::to_string(process) + "u" + std::to_string(update);
}

using ConcurrentUpdates = ProviderFolder;

TEST_F(ConcurrentUpdates, EveryUpdateOfEveryProcessIsKept) {
  const int updates = kUpdates * StressScale();
  Put("; updated by many processes at once\n[Load]\n");
  StartGun gun;
  ASSERT_TRUE(gun.Made());
  const std::vector<pid_t> children = ForkRunners(kProcesses, gun, [&](int p) {
    int failed = 0;
    for (int u = 0; u < updates; ++u) {
      const std::string key = KeyOf(p, u);
      failed += !platform::WritePrivateProfileStringA(kSection, key.c_str(), key.c_str(), path_.c_str());
    }
    return failed == 0 ? 0 : 1;
  });
  ASSERT_EQ(children.size(), static_cast<size_t>(kProcesses));
  gun.Fire();
  for (pid_t child : children) EXPECT_EQ(WaitForChild(child), 0) << "a writer's update failed";

  int kept = 0;
  char value[kValueBytes];
  for (int p = 0; p < kProcesses; ++p) {
    for (int u = 0; u < updates; ++u) {
      const std::string key = KeyOf(p, u);
      platform::GetPrivateProfileStringA(kSection, key.c_str(), "(lost)", value, sizeof value, path_.c_str());
      if (key == value) {
        ++kept;
      } else {
        ADD_FAILURE() << key << " reads " << value;
      }
    }
  }
  const std::string file = Take().value_or("");
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2 + kProcesses * updates)
      << "a line too many or too few";
  EXPECT_TRUE(Others().empty());
  std::cout << kProcesses << " processes x " << updates << " updates at once: " << kept << " of "
            << kProcesses * updates << " kept\n";
}

}  // namespace
