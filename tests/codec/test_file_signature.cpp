// The file signature: which offsets are sampled for a size, and whole signatures of files made here
// with chosen bytes and modification times, checked against a signature assembled by the test itself.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "codec/file_signature.h"
#include "codec/password_code.h"
#include "qlogin32.h"
#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr uint32_t kTime = 0x5F3A1234;  // both time bytes nonzero: 0x3A, 0x5F

using Edits = std::vector<std::pair<int, unsigned char>>;  // offset, byte

// Nonzero bytes that differ from their neighbours, with edits on top.
std::string Content(int size, const Edits& edits = {}) {
  std::string bytes(static_cast<size_t>(size), '\0');
  for (int i = 0; i < size; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(1 + (i * 37) % 255);
  for (const auto& [offset, byte] : edits) bytes[static_cast<size_t>(offset)] = static_cast<char>(byte);
  return bytes;
}

unsigned char TimeByte(uint32_t bits) { return (bits & 0xFF) != 0 ? bits & 0xFF : 157; }

// The signature as the file's bytes at the given offsets make it: time bytes, samples with a zero
// standing for its offset's low byte, the text ending at a sample that stays zero.
uint32_t Assemble(const std::string& bytes, uint32_t mtime, int first, int step, int count) {
  std::string text;
  text += static_cast<char>(TimeByte(mtime >> 16));
  text += static_cast<char>(TimeByte(mtime >> 24));
  for (int k = 0; k < count; ++k) {
    const int offset = first + k * step;
    auto byte = static_cast<unsigned char>(bytes.at(static_cast<size_t>(offset)));
    if (byte == 0) byte = static_cast<unsigned char>(offset & 0xFF);
    if (byte == 0) break;
    text += static_cast<char>(byte);
  }
  return HashText(text.c_str());
}

TEST(SamplePlan, OffsetsForEachSize) {
  struct Row {
    const char* label;
    int32_t size;
    SamplePlan plan;
    int32_t last;
  } rows[] = {
      // 1000 * 0.118 is 118 in binary64; extended precision would give 117.
      {"1000 bytes", 1000, {118, 3, 167}, 616},
      {"311 bytes: step 1", 311, {36, 1, 157}, 192},
      {"625 bytes: step 2", 625, {73, 2, 157}, 385},
      {"504 bytes: the buffer just holds them", 504, {59, 1, 253}, 311},
      {"505 bytes: cut at 253 samples", 505, {59, 1, 253}, 311},
      {"624 bytes: cut at 253 of 313", 624, {73, 1, 253}, 325},
      {"310 bytes: step 0 taken as 1", 310, {36, 1, 156}, 191},
      {"1 byte", 1, {0, 1, 1}, 0},
      {"empty file", 0, {0, 1, 0}, -1},
      {"1 MiB", 1 << 20, {123731, 3339, 158}, 647954},
      {"largest size", INT32_MAX, {253403070, 6839119, 158}, 1327144753},
      // A size that does not fit 31 bits reads as negative, as from the 32-bit Windows runtime.
      {"negative size", -1, {0, 1, 0}, -1},
      {"most negative size", INT32_MIN, {-253403070, 1, 0}, -253403071},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const SamplePlan plan = PlanSamples(row.size);
    EXPECT_EQ(plan.first, row.plan.first);
    EXPECT_EQ(plan.step, row.plan.step);
    EXPECT_EQ(plan.count, row.plan.count);
    EXPECT_EQ(plan.first + (plan.count - 1) * plan.step, row.last);
  }
}

TEST(SamplePlan, EverySizeEndsWithinTheFileAndTheBuffer) {
  for (int32_t size = 0; size <= 5000; ++size) {
    const SamplePlan plan = PlanSamples(size);
    ASSERT_GE(plan.step, 1) << size;
    ASSERT_LE(plan.count, kMaxSamples) << size;
    if (plan.count > 0) {
      ASSERT_LT(plan.first + (plan.count - 1) * plan.step, size) << size;
    }
    if (size >= 311) {
      ASSERT_GE(plan.count, 157) << size;
    }
  }
}

class FileSignature : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(FileSignature, MatchesTheSamplesOfTheFile) {
  struct Row {
    const char* label;
    int size;
    uint32_t mtime;
    Edits edits;
    int first, step, count;  // the offsets the signature must cover
  } rows[] = {
      {"1000 bytes: 118 to 616 step 3", 1000, kTime, {}, 118, 3, 167},
      {"311 bytes: 36 to 192", 311, kTime, {}, 36, 1, 157},
      {"625 bytes: 73 to 385 step 2", 625, kTime, {}, 73, 2, 157},
      {"zero byte at 300 enters as 44", 504, kTime, {{300, 0}}, 59, 1, 253},
      {"zero byte at 512 ends the hashed text", 2000, kTime, {{512, 0}}, 236, 6, 167},
      {"time bits 16-23 zero: 157", 1000, 0x60001234, {}, 118, 3, 167},
      {"time bits 24-31 zero: 157", 1000, 0x00AB1234, {}, 118, 3, 167},
      {"empty file: the time alone", 0, kTime, {}, 0, 1, 0},
      {"1 byte", 1, kTime, {}, 0, 1, 1},
      {"310 bytes: every offset 36 to 191", 310, kTime, {}, 36, 1, 156},
      {"505 bytes: the first 253 offsets", 505, kTime, {}, 59, 1, 253},
      {"624 bytes: the first 253 offsets", 624, kTime, {}, 73, 1, 253},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const std::string bytes = Content(row.size, row.edits);
    const std::string path = folder_.MakeFile("sample.bin", bytes, row.mtime);
    EXPECT_EQ(GetSignature(path.c_str()), Assemble(bytes, row.mtime, row.first, row.step, row.count));
  }
}

// Pairs of files that must, or must not, share a signature: the plainest proof of which bytes count.
TEST_F(FileSignature, OnlySampledBytesAndHighTimeBitsCount) {
  struct Row {
    const char* label;
    int size;
    uint32_t mtimeA;
    Edits editsA;
    uint32_t mtimeB;
    Edits editsB;
    bool same;
  } rows[] = {
      {"1000 bytes: 117 is not sampled", 1000, kTime, {}, kTime, {{117, 0xEE}}, true},
      {"1000 bytes: 118 is sampled", 1000, kTime, {}, kTime, {{118, 0xEE}}, false},
      {"1000 bytes: 616 is sampled", 1000, kTime, {}, kTime, {{616, 0xEE}}, false},
      {"1000 bytes: 617 is not sampled", 1000, kTime, {}, kTime, {{617, 0xEE}}, true},
      {"zero at 300 reads as 44", 504, kTime, {{300, 0}}, kTime, {{300, 44}}, true},
      {"after a zero at 512 nothing counts", 2000, kTime, {{512, 0}}, kTime, {{512, 0}, {518, 0xEE}}, true},
      {"without it, 518 counts", 2000, kTime, {}, kTime, {{518, 0xEE}}, false},
      {"low 16 time bits do not count", 1000, 0x5F3A0000, {}, 0x5F3AFFFF, {}, true},
      {"time bit 16 counts", 1000, 0x5F3A0000, {}, 0x5F3B0000, {}, false},
      {"time bit 31 counts", 1000, 0x5F3A0000, {}, 0xDF3A0000, {}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const std::string a = folder_.MakeFile("a.bin", Content(row.size, row.editsA), row.mtimeA);
    const std::string b = folder_.MakeFile("b.bin", Content(row.size, row.editsB), row.mtimeB);
    EXPECT_EQ(GetSignature(a.c_str()) == GetSignature(b.c_str()), row.same);
  }
}

TEST_F(FileSignature, CrLfIsSampledByteForByte) {
  std::string bytes;
  while (bytes.size() < 1000) bytes += "ab\r\n";
  const std::string path = folder_.MakeFile("lines.txt", bytes, kTime);
  EXPECT_EQ(GetSignature(path.c_str()), Assemble(bytes, kTime, 118, 3, 167));
}

// The descriptor the runtime would give next: the lowest free one, so a file left open moves it up.
int NextFreeDescriptor(const std::string& anyFile) {
#ifdef _WIN32
  const int fd = _open(anyFile.c_str(), _O_RDONLY);
  if (fd >= 0) _close(fd);
#else
  const int fd = open(anyFile.c_str(), O_RDONLY);
  if (fd >= 0) close(fd);
#endif
  return fd;
}

// A file whose size promises more than its reads give (4096 bytes by its size, a few by its reads):
// the sampling ends at the first read that fails.
constexpr char kShortReadFile[] = "/sys/devices/system/cpu/online";

TEST_F(FileSignature, ClosesTheFileOnEveryPath) {
  const std::string probe = folder_.MakeFile("probe.bin", "x", kTime);
  struct Row {
    const char* label;
    std::string path;
  } rows[] = {
      {"every sample read", folder_.MakeFile("whole.bin", Content(1000), kTime)},
      {"ended at a zero byte at 512", folder_.MakeFile("zero.bin", Content(2000, {{512, 0}}), kTime)},
      {"empty file", folder_.MakeFile("empty.bin", "", kTime)},
      {"short read", kShortReadFile},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    if (NextFreeDescriptor(row.path) < 0) continue;  // no such file on this system
    const int before = NextFreeDescriptor(probe);
    GetSignature(row.path.c_str());
    EXPECT_EQ(NextFreeDescriptor(probe), before) << "the signed file is still open";
  }
}

TEST_F(FileSignature, WhatCannotBeOpenedGivesZero) {
  EXPECT_EQ(GetSignature(folder_.PathOf("missing.bin").c_str()), 0u);
  EXPECT_EQ(GetSignature(folder_.PathOf("").c_str()), 0u);  // the folder itself
  EXPECT_EQ(GetSignature(""), 0u);
  EXPECT_EQ(GetSignature(nullptr), 0u);
}

}  // namespace
