// The file signature over random small files with random modification times, against a model built
// from the documented rule; and the sampling plan over every size, whose offsets must lie in the file.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cstring>
#include <string>

#include "codec/file_signature.h"
#include "codec/password_code.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"

namespace {

inline constexpr size_t kMaxFileBytes = 8192;  // well past the 624 bytes where the sample cap starts

// The signature as the rule states it, without the plan: time bytes 2 and 3 (0 read as 157), then the
// byte at each offset from size * 0.118 to size * 0.618 in steps of a 157th of that range, a zero byte
// read as its offset's low 8 bits and ending the text there.
uint32_t ModelSignature(const std::string& content, uint32_t mtime) {
  const auto size = static_cast<int64_t>(content.size());
  std::string text;
  for (unsigned shift : {16u, 24u}) {
    const auto b = static_cast<unsigned char>((mtime >> shift) & 0xFF);
    text += static_cast<char>(b != 0 ? b : kZeroTimeByte);
  }
  volatile double low = static_cast<double>(size) * 0.118;
  volatile double high = static_cast<double>(size) * 0.618;
  const auto first = static_cast<int64_t>(low);
  const auto last = static_cast<int64_t>(high);
  int64_t step = (last - first + 1) / 157;
  if (step == 0) step = 1;
  int taken = 0;
  for (int64_t at = first; at <= last && at < size && taken < kMaxSamples; at += step, ++taken) {
    auto b = static_cast<unsigned char>(content[static_cast<size_t>(at)]);
    if (b == 0) b = static_cast<unsigned char>(at & 0xFF);
    if (b == 0) break;
    text += static_cast<char>(b);
  }
  return HashText(text.c_str());
}

void CheckPlan(int32_t size) {
  const SamplePlan plan = PlanSamples(size);
  fuzz::Require(plan.count >= 0 && plan.count <= kMaxSamples, "sample count out of range");
  if (plan.count == 0) return;
  fuzz::Require(plan.step >= 1 && plan.first >= 0, "plan starts before the file");
  const int64_t lastOffset = int64_t{plan.first} + int64_t{plan.count - 1} * plan.step;
  fuzz::Require(lastOffset < size, "plan reads past the end of the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  CheckPlan(in.ConsumeIntegral<int32_t>());
  const uint32_t mtime = in.ConsumeIntegral<uint32_t>();
  const std::string content = in.ConsumeBytesAsString(std::min(in.remaining_bytes(), kMaxFileBytes));
  CheckPlan(static_cast<int32_t>(content.size()));

  const std::string path = ProcessScratchFolder() + "/signed.bin";
  WriteFileBytesOrAbort(path, content);
  const timeval times[2] = {{static_cast<time_t>(mtime), 0}, {static_cast<time_t>(mtime), 0}};
  fuzz::Require(utimes(path.c_str(), times) == 0, "cannot set the file time");
  struct stat status {};
  fuzz::Require(stat(path.c_str(), &status) == 0, "cannot stat the scratch file");
  const auto storedTime = static_cast<uint32_t>(status.st_mtime);  // what the file system kept

  const uint32_t signature = ComputeFileSignature(path.c_str());
  fuzz::Require(signature == ModelSignature(content, storedTime), "signature differs from the rule");
  fuzz::Require(ComputeFileSignature(path.c_str()) == signature, "signature not repeatable");
  return 0;
}
