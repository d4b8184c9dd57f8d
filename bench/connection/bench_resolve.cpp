// One automatic resolution on a profile of 50 and of 1,000 application keys and 100 servers, against
// its floor: opening, reading and closing the profile once plus the signature's sampled reads of the
// file. The ratio of the two shows what listing, looking up and parsing cost beyond touching the file.
// 1,000 application keys list in about 27 KB, so the key listing is asked again with more room.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "codec/file_signature.h"
#include "connection/resolve.h"
#include "profile/profile_path.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr int kServers = 100;
constexpr size_t kReadChunk = 64 * 1024;  // one read takes the whole test profile (at most 45 KB)
// The provider trusts its cached parse only of a file older than its timestamp margin (100 ms).
constexpr auto kSettle = std::chrono::milliseconds(150);

// The profile's path, named before the first profile access fixes it for the process.
const std::string& ProfilePath() {
  static const std::string path = [] {
    setenv("KORVAINI", ProcessScratchFolder().c_str(), 1);
    return std::string(GetProfilePath());
  }();
  return path;
}

// Writes the profile with the given number of application keys; the application resolved is the last
// of them, so the walk passes every key; the default key stands first.
const std::string& WriteProfile(int applications) {
  const std::string& path = ProfilePath();
  std::ostringstream file;
  file << "; bench profile\r\n[Brontel]\r\nMServer=server0\r\nTimeout=30,60\r\nReadonly=0\r\n";
  for (int i = 0; i < applications; ++i) {
    file << "MServer.Application" << i << "=server" << (i % kServers) << " ; application " << i << "\r\n";
  }
  file << "[Servers]\r\n";
  for (int i = 0; i < kServers; ++i) {
    file << "server" << i << "=TCP:dbhost" << i << ",70" << i % 10 << ":user" << i << ":pw" << i
         << " ; database server number " << i << "\r\n";
  }
  WriteFileBytesOrAbort(path, file.str());
  std::this_thread::sleep_for(kSettle);
  return path;
}

void BM_ResolveLogin(benchmark::State& state) {
  const auto applications = static_cast<int>(state.range(0));
  const std::string& profile = WriteProfile(applications);
  const std::string application = "Application" + std::to_string(applications - 1);
  const std::string expected = "CN_IPTCP:dbhost" + std::to_string((applications - 1) % kServers) + "[70" +
                               std::to_string((applications - 1) % kServers % 10) + "]";
  uint32_t signature = 0;
  char connect[kConnectSize];
  char username[kUsernameSize];
  char password[kPasswordSize];
  for (auto _ : state) {
    const int result = ResolveLoginFromProfile(application.c_str(), profile.c_str(), &signature, connect,
                                               username, password);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(connect);
  }
  if (ResolveLoginFromProfile(application.c_str(), profile.c_str(), &signature, connect, username,
                              password) != 1 ||
      std::string(connect) != expected) {
    state.SkipWithError("the bench profile did not resolve as expected");
  }
}
BENCHMARK(BM_ResolveLogin)->ArgName("application_keys")->Arg(50)->Arg(1000);

// The floor: the profile opened, read whole and closed once, and the signature of the same file.
void BM_Floor(benchmark::State& state) {
  const std::string& profile = WriteProfile(static_cast<int>(state.range(0)));
  static char buffer[kReadChunk];
  for (auto _ : state) {
    const int fd = ::open(profile.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof(buffer))) > 0) benchmark::DoNotOptimize(buffer);
    ::close(fd);
    benchmark::DoNotOptimize(ComputeFileSignature(profile.c_str()));
  }
}
BENCHMARK(BM_Floor)->ArgName("application_keys")->Arg(50)->Arg(1000);

}  // namespace
