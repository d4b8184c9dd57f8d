// encrypt for texts of 8 to 255 bytes, and GetSignature for sparse files of 1 KiB, 1 MiB and 1 GiB
// made in the program's private folder and removed afterwards: the signature's cost must not follow
// the file's size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "codec/file_signature.h"
#include "qlogin32.h"
#include "tests/support/scratch_folder.h"

namespace {

void BM_Encrypt(benchmark::State& state) {
  const std::string text(static_cast<size_t>(state.range(0)), 'p');
  char code[8];  // the 7 bytes encrypt writes, rounded up
  for (auto _ : state) {
    encrypt(text.c_str(), code);
    benchmark::DoNotOptimize(code);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Encrypt)->RangeMultiplier(2)->Range(8, 128)->Arg(255);

// A sparse file of size bytes with a nonzero byte at each sampled offset, so that every sample is
// read: a zero at a multiple of 256 would end the sampling early.
std::string MakeSparseFile(const std::string& folder, int64_t size) {
  const std::string path = folder + "/sparse.bin";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || ::ftruncate(fd, size) != 0) std::abort();
  const SamplePlan plan = PlanSamples(static_cast<int32_t>(size));
  const char byte = 'x';
  for (int32_t k = 0; k < plan.count; ++k) {
    if (::pwrite(fd, &byte, 1, plan.first + k * plan.step) != 1) std::abort();
  }
  ::close(fd);
  return path;
}

void BM_GetSignature(benchmark::State& state) {
  const std::string path = MakeSparseFile(ProcessScratchFolder(), state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(GetSignature(path.c_str()));
  state.counters["samples"] = PlanSamples(static_cast<int32_t>(state.range(0))).count;
  ::unlink(path.c_str());
}
BENCHMARK(BM_GetSignature)->Arg(1 << 10)->Arg(1 << 20)->Arg(1 << 30)->Unit(benchmark::kMicrosecond);

}  // namespace
