// How the StringList and the listings scale: AddUniqueString compares with every item before it
// appends (n*n/2 comparisons for n names), ListServerNames and the namespace map read a whole section.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "profile/profile_names.h"
#include "profile/profile_value.h"
#include "profile/section_keys.h"
#include "profile/settings.h"
#include "profile/string_list.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"

namespace {

// A profile file with `keys` keys in [Servers] and [Namespace], in the folder KORVAINI names; named
// before the first profile access fixes the path.
void UseProfile(int keys) {
  static const std::string path = [] {
    setenv("KORVAINI", ProcessScratchFolder().c_str(), 1);
    return ProcessScratchFolder() + "/KORVA.INI";
  }();
  std::ostringstream file;
  file << "[Servers]\n";
  for (int i = 0; i < keys; ++i)
    file << "server" << i << "=CN_IPTCP: host" << i << " 6001 user pass ; note\n";
  file << "[Namespace]\n";
  for (int i = 0; i < keys; ++i) file << "name" << i << "=value" << i << " ; note\n";
  WriteFileBytesOrAbort(path, file.str());
}

void BM_AddUniqueString(benchmark::State& state) {
  const int names = static_cast<int>(state.range(0));
  for (auto _ : state) {
    StringList list = nullptr;
    for (int i = 0; i < names; ++i) list = AddUniqueString(list, ("server" + std::to_string(i)).c_str());
    benchmark::DoNotOptimize(list);
    FreeStringList(list);
  }
  state.SetComplexityN(names);
}
BENCHMARK(BM_AddUniqueString)->RangeMultiplier(4)->Range(16, 1024)->Complexity(benchmark::oNSquared);

void BM_ListServerNames(benchmark::State& state) {
  UseProfile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    StringList list = ListServerNames();
    benchmark::DoNotOptimize(list);
    FreeStringList(list);
  }
}
BENCHMARK(BM_ListServerNames)->Arg(10)->Arg(100)->Arg(250)->Arg(1000);

void BM_NamespaceMap(benchmark::State& state) {
  UseProfile(static_cast<int>(state.range(0)));
  static char map[kNamespaceMapSize];
  for (auto _ : state) benchmark::DoNotOptimize(BuildNamespaceMap(map, sizeof map));
}
BENCHMARK(BM_NamespaceMap)->Arg(10)->Arg(100)->Arg(250);

void BM_ReadProfileValue(benchmark::State& state) {
  UseProfile(100);
  char value[256];
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadProfileValue(kServersSection, "server99", 0, value, sizeof value));
}
BENCHMARK(BM_ReadProfileValue);

}  // namespace
