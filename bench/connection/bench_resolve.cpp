// One automatic resolution on a profile of 50 application keys and 100 servers, against its floor:
// opening, reading and closing the profile once plus the signature's sampled reads of the file. The
// ratio of the two shows what listing, looking up and parsing cost beyond touching the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "codec/file_signature.h"
#include "connection/resolve.h"
#include "profile/profile_path.h"

namespace {

constexpr int kApplications = 50;
constexpr int kServers = 100;
constexpr size_t kReadChunk = 64 * 1024;  // one read takes the whole test profile (about 9 KB)

// The profile, made once before the first profile access fixes its path. The application resolved
// is the last of the fifty, so the walk passes every key; the default key stands first.
const std::string& ProfilePath() {
  static std::string path;
  if (path.empty()) {
    const std::string folder = (std::filesystem::temp_directory_path() / "qlogin-bench-resolve").string();
    std::filesystem::create_directories(folder);
    setenv("KORVAINI", folder.c_str(), 1);
    std::atexit([] { std::filesystem::remove_all(std::filesystem::path(ProfilePath()).parent_path()); });
    std::ofstream file(folder + "/KORVA.INI", std::ios::binary | std::ios::trunc);
    file << "; bench profile\r\n[Brontel]\r\nMServer=server0\r\nTimeout=30,60\r\nReadonly=0\r\n";
    for (int i = 0; i < kApplications; ++i) {
      file << "MServer.Application" << i << "=server" << (i * 2 + 1) << " ; application " << i << "\r\n";
    }
    file << "[Servers]\r\n";
    for (int i = 0; i < kServers; ++i) {
      file << "server" << i << "=TCP:dbhost" << i << ",70" << i % 10 << ":user" << i << ":pw" << i
           << " ; database server number " << i << "\r\n";
    }
    path = GetProfilePath();
  }
  return path;
}

void BM_ResolveLogin(benchmark::State& state) {
  const std::string& profile = ProfilePath();
  const std::string application = "Application" + std::to_string(kApplications - 1);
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
      std::string(connect) != "CN_IPTCP:dbhost99[709]") {
    state.SkipWithError("the bench profile did not resolve as expected");
  }
}
BENCHMARK(BM_ResolveLogin);

// The floor: the profile opened, read whole and closed once, and the signature of the same file.
void BM_Floor(benchmark::State& state) {
  const std::string& profile = ProfilePath();
  static char buffer[kReadChunk];
  for (auto _ : state) {
    const int fd = ::open(profile.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof(buffer))) > 0) benchmark::DoNotOptimize(buffer);
    ::close(fd);
    benchmark::DoNotOptimize(ComputeFileSignature(profile.c_str()));
  }
}
BENCHMARK(BM_Floor);

}  // namespace
