// The file signature: the sampling plan is pure arithmetic, the sampling itself one read per offset
// through the platform's run-time file access, so the cost does not grow with the file.
#include "codec/file_signature.h"

#include <algorithm>

#include "codec/password_code.h"
#include "platform/platform.h"

namespace {

constexpr double kRangeStart = 0.118;
constexpr double kRangeEnd = 0.618;
constexpr unsigned kTimeShift = 16;  // only bits 16 to 31 of the time count: two bytes

unsigned char TimeByte(uint32_t bits) {
  const auto byte = static_cast<unsigned char>(bits & 0xFF);
  return byte != 0 ? byte : kZeroTimeByte;
}

// Cut toward zero from a product held in binary64: volatile keeps an x87 build from carrying extra
// precision, which would give 117 instead of 118 for 1000 * 0.118.
int64_t CutProduct(int32_t size, double factor) {
  volatile double product = static_cast<double>(size) * factor;
  return static_cast<int64_t>(product);
}

}  // namespace

SamplePlan PlanSamples(int32_t size) noexcept {
  const int64_t start = CutProduct(size, kRangeStart);
  int64_t end = CutProduct(size, kRangeEnd);
  const int64_t step = std::max<int64_t>((end - start + 1) / kSamplesPerRange, 1);
  end = std::min<int64_t>(end, int64_t{size} - 1);
  const int64_t count = end < start ? 0 : std::min<int64_t>((end - start) / step + 1, kMaxSamples);
  return {static_cast<int32_t>(start), static_cast<int32_t>(step), static_cast<int32_t>(count)};
}

uint32_t ComputeFileSignature(const char* path) noexcept {
  if (path == nullptr) return 0;  // a runtime may stop the process for a null path rather than fail
  const int fd = platform::OpenFileForSampling(path);
  if (fd < 0) return 0;
  int32_t size = 0;
  uint32_t mtime = 0;
  if (!platform::GetFileSizeAndTime(fd, &size, &mtime)) {
    platform::CloseSampledFile(fd);
    return 0;
  }
  unsigned char buffer[kSampleBufferSize] = {};
  size_t used = 0;
  buffer[used++] = TimeByte(mtime >> kTimeShift);
  buffer[used++] = TimeByte(mtime >> (kTimeShift + 8));
  const SamplePlan plan = PlanSamples(size);
  for (int32_t k = 0; k < plan.count; ++k) {
    const int32_t offset = plan.first + k * plan.step;
    unsigned char byte = 0;
    if (!platform::ReadByteAt(fd, offset, &byte)) break;
    // A zero byte stands for its offset's low 8 bits, which are 0 at a multiple of 256: that sample
    // ends the hashed text, so reading on would change nothing.
    if (byte == 0) byte = static_cast<unsigned char>(offset & 0xFF);
    buffer[used++] = byte;
    if (byte == 0) break;
  }
  buffer[used] = '\0';
  platform::CloseSampledFile(fd);
  return HashText(reinterpret_cast<const char*>(buffer));
}
