// Many processes, each with several threads, updating one profile file at the same moment, each writer
// its own keys: every update is in the file at the end, none lost to another writer's rewrite, and no
// line is doubled. Each writer adds keys and now and then moves one key of its own to the end of the
// section (delete, then write), as the server dialog's OK does.
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "tests/stress/stress_support.h"
#include "tests/support/provider_folder.h"

namespace {

constexpr int kProcesses = 8;
constexpr int kThreads = 2;    // writers per process
constexpr int kUpdates = 50;   // keys each writer adds, per unit of QL_STRESS_SCALE
constexpr int kMoveEvery = 5;  // every fifth update also moves the writer's own key to the end
static_assert(kUpdates % kMoveEvery == 0, "the last update moves the key");
constexpr char kSection[] = "Load";
// "p", "t", "u" or "moved" with up to 10 digits each, and the NUL.
constexpr size_t kValueBytes = 40;

std::string WriterOf(int process, int thread) {
  return "p" + std::to_string(process) + "t" + std::to_string(thread);
}
std::string KeyOf(const std::string& writer, int update) { return writer + "u" + std::to_string(update); }
std::string MovedKeyOf(const std::string& writer) { return writer + "moved"; }

using ConcurrentUpdates = ProviderFolder;

TEST_F(ConcurrentUpdates, EveryUpdateOfEveryWriterIsKept) {
  const int updates = kUpdates * StressScale();
  Put("; updated by many processes at once\n[Load]\n");
  // One writer: each update adds its key; every fifth then moves the writer's own key to the end with
  // the update's number as its value. Returns the number of calls that failed.
  auto write = [&](const std::string& writer) {
    int failed = 0;
    const std::string moved = MovedKeyOf(writer);
    for (int u = 0; u < updates; ++u) {
      const std::string key = KeyOf(writer, u);
      const std::string number = std::to_string(u);
      failed += !platform::WritePrivateProfileStringA(kSection, key.c_str(), key.c_str(), path_.c_str());
      if ((u + 1) % kMoveEvery != 0) continue;
      failed += !platform::WritePrivateProfileStringA(kSection, moved.c_str(), nullptr, path_.c_str());
      failed += !platform::WritePrivateProfileStringA(kSection, moved.c_str(), number.c_str(), path_.c_str());
    }
    return failed;
  };
  StartGun gun;
  ASSERT_TRUE(gun.Made());
  const std::vector<pid_t> children = ForkRunners(kProcesses, gun, [&](int p) {
    std::vector<int> failed(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { failed[t] = write(WriterOf(p, t)); });
    for (std::thread& thread : threads) thread.join();
    return std::all_of(failed.begin(), failed.end(), [](int n) { return n == 0; }) ? 0 : 1;
  });
  ASSERT_EQ(children.size(), static_cast<size_t>(kProcesses));
  gun.Fire();
  for (pid_t child : children) EXPECT_EQ(WaitForChild(child), 0) << "a writer's update failed";

  int kept = 0;
  char value[kValueBytes];
  for (int p = 0; p < kProcesses; ++p) {
    for (int t = 0; t < kThreads; ++t) {
      const std::string writer = WriterOf(p, t);
      for (int u = 0; u < updates; ++u) {
        const std::string key = KeyOf(writer, u);
        platform::GetPrivateProfileStringA(kSection, key.c_str(), "(lost)", value, sizeof value,
                                           path_.c_str());
        if (key == value) {
          ++kept;
        } else {
          ADD_FAILURE() << key << " reads " << value;
        }
      }
      const std::string moved = MovedKeyOf(writer);
      platform::GetPrivateProfileStringA(kSection, moved.c_str(), "(lost)", value, sizeof value,
                                         path_.c_str());
      EXPECT_EQ(std::string(value), std::to_string(updates - 1)) << moved;
    }
  }
  const std::string file = Take().value_or("");
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2 + kProcesses * kThreads * (updates + 1))
      << "a line too many or too few";
  EXPECT_TRUE(Others().empty());
  std::cout << kProcesses << " processes x " << kThreads << " writers x " << updates
            << " updates at once: " << kept << " of " << kProcesses * kThreads * updates
            << " added keys kept\n";
}

}  // namespace
