// The 253-sample buffer of the file signature at its edges: every size from 0 to 311 bytes, and the
// sizes around 504/505 and 624/625 where the range first holds more offsets than the buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "codec/password_code.h"
#include "qlogin32.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr uint32_t kTime = 0x5A3C1234;
constexpr size_t kMostSamples = 253;  // the sample buffer: two time bytes, the samples and a NUL

std::string Content(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(1 + (i * 7) % 250);
  return bytes;
}

// The sampled range of a file, worked out here apart from the library: size * 0.118 to size * 0.618
// (within the file), in steps of a 157th of the range, at least 1.
struct Range {
  size_t start, step, offsets;
  size_t Offsets() const { return offsets; }
};

Range RangeOf(size_t size) {
  volatile double low = static_cast<double>(size) * 0.118;
  volatile double high = static_cast<double>(size) * 0.618;
  const auto start = static_cast<size_t>(low);
  const auto rangeEnd = static_cast<size_t>(high);
  const size_t step = std::max<size_t>((rangeEnd - start + 1) / 157, 1);
  if (size == 0) return {0, step, 0};  // an empty file has no offset to sample
  const size_t end = std::min(rangeEnd, size - 1);
  return {start, step, end < start ? 0 : (end - start) / step + 1};
}

// The documented signature: the two time bytes and the first 253 samples, hashed.
uint32_t Expected(const std::string& bytes) {
  std::string text{static_cast<char>((kTime >> 16) & 0xFF), static_cast<char>(kTime >> 24)};
  const Range range = RangeOf(bytes.size());
  for (size_t k = 0; k < std::min(range.Offsets(), kMostSamples); ++k)
    text += bytes[range.start + k * range.step];
  return HashText(text.c_str());
}

}  // namespace

TEST(SignatureLimits, SmallFilesAreSampledAtEveryOffsetOfTheirRange) {
  TempFolder folder;
  for (size_t size = 0; size <= 311; ++size) {
    const std::string bytes = Content(size);
    const std::string path = folder.MakeFile("small.bin", bytes, kTime);
    ASSERT_EQ(GetSignature(path.c_str()), Expected(bytes)) << size << " bytes";
  }
}

TEST(SignatureLimits, OnlyTheFirst253SamplesCount) {
  TempFolder folder;
  for (size_t size : {503, 504, 505, 506, 623, 624, 625, 626}) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    const std::string bytes = Content(size);
    const uint32_t signature = GetSignature(folder.MakeFile("edge.bin", bytes, kTime).c_str());
    EXPECT_EQ(signature, Expected(bytes));

    // The byte at the 253rd sampled offset counts; at the 254th, where the range reaches one, not.
    const Range range = RangeOf(size);
    auto signatureWith = [&](size_t sample) {
      std::string changed = bytes;
      char& byte = changed[range.start + sample * range.step];
      byte = byte == 'Z' ? 'Y' : 'Z';
      return GetSignature(folder.MakeFile("edge.bin", changed, kTime).c_str());
    };
    if (range.Offsets() >= kMostSamples) {
      EXPECT_NE(signatureWith(kMostSamples - 1), signature);
    }
    if (range.Offsets() > kMostSamples) {
      EXPECT_EQ(signatureWith(kMostSamples), signature);
    }
  }
}
