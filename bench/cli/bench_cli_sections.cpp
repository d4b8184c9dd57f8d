// qlogin check and qlogin servers on a profile of N application keys in [Brontel] and N servers in
// [Servers] (N = 1,000, 10,000, 100,000): the time of one run of the tool, start to exit. The work
// should grow about linearly with N: ten times the keys, about ten times the time. The time is the wall
// clock's (the work is the child's, which the benchmark's own CPU time does not see).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"

extern char** environ;

namespace {

// A profile of n application keys, each naming its own server, and n server entries; written once per
// size into a folder of its own.
std::string ProfileFolder(int n) {
  const std::string folder = ProcessScratchFolder() + "/keys" + std::to_string(n);
  static std::vector<int> written;
  for (int done : written)
    if (done == n) return folder;
  std::ostringstream file;
  file << "[Brontel]\r\nMServer=server0\r\n";
  for (int i = 0; i < n; ++i) file << "MServer.Application" << i << "=server" << i << "\r\n";
  file << "[Servers]\r\n";
  for (int i = 0; i < n; ++i)
    file << "server" << i << "=TCP:dbhost" << i << ",1972:user" << i << " ; server " << i << "\r\n";
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) std::abort();
  WriteFileBytesOrAbort(folder + "/KORVA.INI", file.str());
  written.push_back(n);
  return folder;
}

// The tool measured: the one built with this benchmark, or another named by QLOGIN (an earlier build,
// to compare).
const char* Program() {
  const char* named = std::getenv("QLOGIN");
  return named != nullptr ? named : QL_QLOGIN;
}

// Runs qlogin with args against the profile in folder, its output thrown away; its exit status.
int RunQlogin(const std::string& folder, std::vector<std::string> args) {
  args.insert(args.begin(), Program());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::string variable = "KORVAINI=" + folder;
  std::vector<char*> env = {variable.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, Program(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_Check(benchmark::State& state) {
  const std::string folder = ProfileFolder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Exit 1: a problem was found (the file is readable by others when the umask allows it).
    if (const int status = RunQlogin(folder, {"check"}); status != 0 && status != 1)
      state.SkipWithError("qlogin check failed");
  }
  state.SetComplexityN(state.range(0));
}

void BM_Servers(benchmark::State& state) {
  const std::string folder = ProfileFolder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (RunQlogin(folder, {"servers"}) != 0) state.SkipWithError("qlogin servers failed");
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_Check)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity();
BENCHMARK(BM_Servers)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity();

}  // namespace
