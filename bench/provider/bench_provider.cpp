// Reading one value and listing a section's keys in profiles of 10 to 10,000 keys: the provider vs
// the floor (one open, read and close of the file) vs inih reading the same file; one key rewritten,
// and one moved last (in one replacement, and as a delete and a write, to compare), vs the floor of
// read, write, fsync and rename.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <ini.h>
#include <stdio.h>
#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/text_copy.h"
#include "platform/platform.h"
#include "profile/profile_names.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"

namespace {

// Value buffer as the library reads values: 255 characters and a NUL.
constexpr uint32_t kValueBytes = 256;
// Copies of each profile read in turn to defeat the provider's cache (it holds 8 files).
constexpr int kColdCopies = 9;
// Read chunk of the floor: one read for every profile measured here.
constexpr size_t kFloorChunk = 1 << 20;

std::string KeyName(int i) { return "server" + std::to_string(i); }

// A profile of n keys in the shape of KORVA.INI: a few settings, then n server entries.
std::string ProfileOf(int n, int copy = 0) {
  static std::map<std::pair<int, int>, std::string> made;
  auto [it, fresh] = made.try_emplace({n, copy});
  if (fresh) {
    it->second = ProcessScratchFolder() + "/korva" + std::to_string(n) + "-" + std::to_string(copy) + ".ini";
    std::ostringstream out;
    out << "; profile of " << n << " servers\r\n[Brontel]\r\nMServer=" << KeyName(n - 1)
        << "\r\nTimeout=30\r\n";
    out << "[Servers]\r\n";
    for (int i = 0; i < n; ++i) {
      out << KeyName(i) << "=CN_IPTCP,host" << i << ".example.net,5000" << i % 10 << ",user,pw ; server no. "
          << i << "\r\n";
    }
    WriteFileBytesOrAbort(it->second, out.str());
    // The cache vouches only for files older than the file system's timestamp granularity.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  return it->second;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {10, 100, 1000, 10000}) b->Arg(n);
}

// ---- one value ----

void BM_ProviderValue(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string file = ProfileOf(n);
  const std::string key = KeyName(n - 1);  // the last key: the longest search
  char value[kValueBytes];
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::GetPrivateProfileStringA(kServersSection, key.c_str(), "", value,
                                                                sizeof value, file.c_str()));
  }
}
BENCHMARK(BM_ProviderValue)->Apply(Sizes);

void BM_ProviderValueUncached(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::string> files;
  for (int c = 0; c < kColdCopies; ++c) files.push_back(ProfileOf(n, c));
  const std::string key = KeyName(n - 1);
  char value[kValueBytes];
  size_t next = 0;
  for (auto _ : state) {
    const std::string& file = files[next++ % files.size()];
    benchmark::DoNotOptimize(platform::GetPrivateProfileStringA(kServersSection, key.c_str(), "", value,
                                                                sizeof value, file.c_str()));
  }
}
BENCHMARK(BM_ProviderValueUncached)->Apply(Sizes);

size_t ReadFloor(const std::string& file, std::vector<char>& buffer) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ssize_t got = ::read(fd, buffer.data(), buffer.size());
  ::close(fd);
  return got > 0 ? static_cast<size_t>(got) : 0;
}

void BM_FloorOpenReadClose(benchmark::State& state) {
  const std::string file = ProfileOf(static_cast<int>(state.range(0)));
  std::vector<char> buffer(kFloorChunk);
  for (auto _ : state) benchmark::DoNotOptimize(ReadFloor(file, buffer));
}
BENCHMARK(BM_FloorOpenReadClose)->Apply(Sizes);

struct InihLookup {
  const char* section;
  const char* key;
  char value[kValueBytes];
  bool found;
};

int InihFindValue(void* user, const char* section, const char* name, const char* value) {
  auto* lookup = static_cast<InihLookup*>(user);
  if (!lookup->found && strcasecmp(section, lookup->section) == 0 && strcasecmp(name, lookup->key) == 0) {
    CopyText(lookup->value, value);
    lookup->found = true;
  }
  return 1;
}

void BM_InihValue(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string file = ProfileOf(n);
  const std::string key = KeyName(n - 1);
  for (auto _ : state) {
    InihLookup lookup{kServersSection, key.c_str(), {}, false};
    benchmark::DoNotOptimize(ini_parse(file.c_str(), InihFindValue, &lookup));
    benchmark::DoNotOptimize(lookup.found);
  }
}
BENCHMARK(BM_InihValue)->Apply(Sizes);

// ---- the keys of a section ----

void BM_ProviderKeyList(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string file = ProfileOf(n);
  std::vector<char> names(static_cast<size_t>(n) * 16 + 16);  // "server" + 5 digits + NUL, with room
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::GetPrivateProfileStringA(
        kServersSection, nullptr, "", names.data(), static_cast<uint32_t>(names.size()), file.c_str()));
  }
}
BENCHMARK(BM_ProviderKeyList)->Apply(Sizes);

struct InihList {
  std::vector<std::string> names;
};

int InihCollectKeys(void* user, const char* section, const char* name, const char*) {
  if (strcasecmp(section, kServersSection) == 0) static_cast<InihList*>(user)->names.emplace_back(name);
  return 1;
}

void BM_InihKeyList(benchmark::State& state) {
  const std::string file = ProfileOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    InihList list;
    benchmark::DoNotOptimize(ini_parse(file.c_str(), InihCollectKeys, &list));
    benchmark::DoNotOptimize(list.names.size());
  }
}
BENCHMARK(BM_InihKeyList)->Apply(Sizes);

// ---- one key rewritten ----

void BM_ProviderWrite(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string file = ProfileOf(n);
  const std::string key = KeyName(n / 2);
  int round = 0;
  for (auto _ : state) {
    const char* value = (++round & 1) ? "CN_IPTCP,a,1" : "CN_IPTCP,b,2";  // a real change every time
    benchmark::DoNotOptimize(
        platform::WritePrivateProfileStringA(kServersSection, key.c_str(), value, file.c_str()));
  }
}
BENCHMARK(BM_ProviderWrite)->Apply(Sizes)->UseRealTime();

// ---- one key moved last, as the server dialog's OK does ----

// Moves the middle key of a profile of state.range(0) keys last, a real change every time.
template <typename Move>
void MoveMiddleKey(benchmark::State& state, Move move) {
  const int n = static_cast<int>(state.range(0));
  const std::string file = ProfileOf(n);
  const std::string key = KeyName(n / 2);
  int round = 0;
  for (auto _ : state) {
    const char* value = (++round & 1) ? "CN_IPTCP,a,1" : "CN_IPTCP,b,2";
    benchmark::DoNotOptimize(move(key.c_str(), value, file.c_str()));
  }
}

// One splice and one replacement.
void BM_ProviderMoveLast(benchmark::State& state) {
  MoveMiddleKey(state, [](const char* key, const char* value, const char* file) {
    return platform::MoveProfileKeyLast("Servers", key, value, file);
  });
}
BENCHMARK(BM_ProviderMoveLast)->Apply(Sizes)->UseRealTime();

// The same move as a delete and a write, each a replacement of its own (and a step between that could
// lose the key): what the move cost before it was one edit.
void BM_ProviderDeleteThenWrite(benchmark::State& state) {
  MoveMiddleKey(state, [](const char* key, const char* value, const char* file) {
    platform::WritePrivateProfileStringA("Servers", key, nullptr, file);
    return platform::WritePrivateProfileStringA("Servers", key, value, file);
  });
}
BENCHMARK(BM_ProviderDeleteThenWrite)->Apply(Sizes)->UseRealTime();

void BM_FloorReadWriteFsyncRename(benchmark::State& state) {
  const std::string file = ProfileOf(static_cast<int>(state.range(0)));
  const std::string temp = file + ".floor";
  std::vector<char> buffer(kFloorChunk);
  for (auto _ : state) {
    size_t size = ReadFloor(file, buffer);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, buffer.data(), size));
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), file.c_str());
  }
}
BENCHMARK(BM_FloorReadWriteFsyncRename)->Apply(Sizes)->UseRealTime();

}  // namespace
