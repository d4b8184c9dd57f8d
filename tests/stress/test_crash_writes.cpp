// A writer killed (SIGKILL) at random moments during a stream of writes and renames: after every kill the
// profile is exactly the file of the last write the writer finished, or of the one it was making, never a
// mixture, and a temporary the killed writer left is gone as soon as the next writer has written.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "tests/stress/stress_support.h"
#include "tests/support/provider_folder.h"

namespace {

constexpr int kKills = 200;              // per unit of QL_STRESS_SCALE
constexpr int kKeys = 8;                 // keys the writes cycle through, so files grow and shrink
constexpr int kLongestFillBytes = 2000;  // the longest filler of one value: files of up to some 16 KB
// The longest wait before a kill, in microseconds: a few writes' time (each a rename and two flushes),
// so kills fall before, inside and after the write in flight.
constexpr int kLongestDelayUs = 8000;
constexpr char kSection[] = "Crash";

// The file the writer makes, kept as its keys in file order: a set replaces a key where it stands or
// appends it, a delete removes its line, a rename changes its name where it stands.
struct Model {
  std::vector<std::pair<std::string, std::string>> keys;

  // Step n (from 1): every fifth deletes a key, every seventh of the others renames one to its other
  // letter case (in place), the others set one to a value of n's own length. Names match without
  // letter case, and a set keeps the spelling the file has.
  enum class Kind { kSet, kRemove, kRename };
  struct Step {
    std::string key;
    std::string value;  // a rename's new spelling
    Kind kind;
  };
  static Step StepOf(long n) {
    const std::string key = "k" + std::to_string(n % kKeys);
    if (n % 5 == 0) return {"k" + std::to_string((n / 5) % kKeys), "", Kind::kRemove};
    if (n % 7 == 0) return {key, ((n / 7) % 2 != 0 ? "K" : "k") + std::to_string(n % kKeys), Kind::kRename};
    const std::string fill(static_cast<size_t>((n * 37) % kLongestFillBytes),
                           static_cast<char>('a' + n % 26));
    return {key, std::to_string(n) + "-" + fill, Kind::kSet};
  }

  void Apply(long n) {
    const Step step = StepOf(n);
    auto found = keys.begin();
    while (found != keys.end() && found->first.substr(1) != step.key.substr(1)) ++found;
    if (step.kind == Kind::kRemove) {
      if (found != keys.end()) keys.erase(found);
    } else if (step.kind == Kind::kRename) {
      if (found != keys.end()) found->first = step.value;
    } else if (found != keys.end()) {
      found->second = step.value;
    } else {
      keys.emplace_back(step.key, step.value);
    }
  }

  std::string Render() const {
    std::string bytes = std::string("[") + kSection + "]\n";
    for (const auto& [key, value] : keys) bytes += key + "=" + value + "\n";
    return bytes;
  }
};

// The writer: steps first, first + 1, ... until killed, one byte down the pipe after each finished
// step. Never returns.
[[noreturn]] void Writer(const std::string& path, long first, int progress) {
  for (long n = first;; ++n) {
    const Model::Step step = Model::StepOf(n);
    const bool written =
        step.kind == Model::Kind::kRename
            ? platform::RenameProfileKey(kSection, step.key.c_str(), step.value.c_str(), path.c_str())
            : platform::WritePrivateProfileStringA(
                  kSection, step.key.c_str(),
                  step.kind == Model::Kind::kRemove ? nullptr : step.value.c_str(), path.c_str());
    if (!written) ::_exit(3);
    if (::write(progress, "+", 1) != 1) ::_exit(4);
  }
}

using CrashedWriter = ProviderFolder;

TEST_F(CrashedWriter, LeavesTheOldOrTheNewFileAndNoTemporaryForLong) {
  const int kills = kKills * StressScale();
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delay(0, kLongestDelayUs);
  Model model;
  Put(model.Render());
  long done = 0;  // steps the file holds
  int keptOld = 0;
  int tookNew = 0;
  int tempsLeft = 0;
  long longestRun = 0;
  std::set<std::string> states;
  for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(progress[0]);
      Writer(path_, done + 1, progress[1]);
    }
    ::close(progress[1]);
    // Kill only once the first step is through: by then the writer has removed what its killed
    // predecessor left, which is what the check of temporaries below relies on.
    char byte;
    long finished = ::read(progress[0], &byte, 1) == 1 ? 1 : 0;
    ASSERT_EQ(finished, 1) << "the writer failed before its first step";
    ::usleep(static_cast<useconds_t>(delay(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    ASSERT_EQ(WaitForChild(child), 128 + SIGKILL);
    while (::read(progress[0], &byte, 1) == 1) ++finished;
    ::close(progress[0]);
    longestRun = std::max(longestRun, finished);

    for (long n = done + 1; n <= done + finished; ++n) model.Apply(n);
    const std::string old = model.Render();
    Model next = model;
    next.Apply(done + finished + 1);
    const std::string file = Take().value_or("(no file)");
    if (file == old) {
      ++keptOld;
      done += finished;
    } else if (file == next.Render()) {
      ++tookNew;
      model = next;
      done += finished + 1;
    } else {
      ADD_FAILURE() << "kill " << kill << ": after step " << done + finished << " the file is\n" << file;
    }
    states.insert(file);
    // At most the one temporary of the writer just killed; any older one is gone.
    const std::vector<std::string> others = Others();
    EXPECT_LE(others.size(), 1u);
    for (const std::string& name : others) EXPECT_EQ(name.rfind(".KORVA.INI.tmp.", 0), 0u) << name;
    tempsLeft += static_cast<int>(others.size());
  }
  EXPECT_TRUE(platform::WritePrivateProfileStringA(kSection, "last", "1", path_.c_str()));
  EXPECT_TRUE(Others().empty());
  std::cout << kills << " kills over " << done << " writes (at most " << longestRun
            << " per writer): " << keptOld << " left the old file, " << tookNew
            << " the new one, with the new file's report lost; " << states.size() << " distinct files seen; "
            << tempsLeft << " temporaries left behind, each removed by the next writer\n";
}

// The steps a write adds in a shared folder, killed at random from the writer's start: a lock file put
// in the place of a FIFO another user planted, and the replacement of a profile of another owner and
// group by root, which gives it that owner, group and mode. After each kill and the next read, the file
// holds the old or the new text with its owner, group and mode, and the next write goes through.
TEST_F(CrashedWriter, KilledWhileReplacingAPlantedLockFileLeavesTheOldOrTheNewFileAndItsOwner) {
  const bool root = ::geteuid() == 0;
  constexpr uid_t kDaemon = 1;
  constexpr gid_t kTeam = 4242;
  constexpr mode_t kMode = 0640;
  const int kills = kKills / 2 * StressScale();
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delay(0, kLongestDelayUs / 2);
  std::string old = "[Crash]\nk=0\n";
  Put(old);
  if (root) {
    ASSERT_EQ(::chown(path_.c_str(), kDaemon, kTeam), 0);
  }
  ASSERT_EQ(::chmod(path_.c_str(), kMode), 0);
  struct stat owner {};
  ASSERT_EQ(::stat(path_.c_str(), &owner), 0);
  int keptOld = 0;
  int tookNew = 0;
  for (int kill = 1; kill <= kills && !HasFailure(); ++kill) {
    ::unlink(lockPath_.c_str());
    ASSERT_EQ(::mkfifo(lockPath_.c_str(), 0666), 0);
    if (root) {
      ASSERT_EQ(::lchown(lockPath_.c_str(), 65534, 65534), 0);
    }
    const std::string value = std::to_string(kill) + std::string(static_cast<size_t>(kill * 53 % 3000), 'v');
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform::WritePrivateProfileStringA("Crash", "k", value.c_str(), path_.c_str());
      for (;;) ::pause();
    }
    ::usleep(static_cast<useconds_t>(delay(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    ASSERT_EQ(WaitForChild(child), 128 + SIGKILL);
    char read[8] = "";
    platform::GetPrivateProfileStringA("Crash", "k", "", read, sizeof read, path_.c_str());
    const std::string file = Take().value_or("(no file)");
    const std::string next = "[Crash]\nk=" + value + "\n";
    if (file == old) {
      ++keptOld;
    } else if (file == next) {
      ++tookNew;
      old = next;
    } else {
      ADD_FAILURE() << "kill " << kill << ": the file is\n" << file;
    }
    struct stat now {};
    ASSERT_EQ(::stat(path_.c_str(), &now), 0);
    EXPECT_EQ(std::tie(now.st_uid, now.st_gid, now.st_mode),
              std::tie(owner.st_uid, owner.st_gid, owner.st_mode));
  }
  EXPECT_TRUE(platform::WritePrivateProfileStringA("Crash", "last", "1", path_.c_str()));
  EXPECT_TRUE(Others().empty());
  std::cout << kills << " kills while a planted lock file was replaced: " << keptOld << " left the old file, "
            << tookNew << " the new one\n";
}

}  // namespace
