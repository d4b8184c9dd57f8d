// Movable global memory as the StringList relies on it: one handle for a block's life, zero-filled
// starts and growths, contents kept across reallocation. Runs against our own Linux blocks natively
// and against kernel32's under Wine, so both sides keep the same contract.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr uint32_t kMovableZeroed = platform::kGmemMoveable | platform::kGmemZeroInit;

bool AllZero(const unsigned char* bytes, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

}  // namespace

TEST(GlobalMemory, ZeroedBlockKeepsItsHandleAndContentsAcrossGrowthAndShrink) {
  platform::MemHandle block = platform::GlobalAlloc(kMovableZeroed, 16);
  ASSERT_NE(block, nullptr);
  auto* bytes = static_cast<unsigned char*>(platform::GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_TRUE(AllZero(bytes, 0, 16));
  std::memset(bytes, 0xAB, 16);
  EXPECT_FALSE(platform::GlobalUnlock(block));

  struct Row {
    const char* label;
    size_t size;
  } rows[] = {{"grow", 4096}, {"shrink", 8}, {"grow again", 64}, {"to one byte", 1}};
  size_t kept = 16;  // bytes of 0xAB still expected at the start
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    size_t before = kept;
    ASSERT_EQ(platform::GlobalReAlloc(block, row.size, kMovableZeroed), block);
    kept = before < row.size ? before : row.size;
    bytes = static_cast<unsigned char*>(platform::GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    for (size_t i = 0; i < kept; ++i) ASSERT_EQ(bytes[i], 0xAB) << "byte " << i;
    EXPECT_TRUE(AllZero(bytes, kept, row.size));  // growth is zero-filled
    platform::GlobalUnlock(block);
  }
  EXPECT_EQ(platform::GlobalFree(block), nullptr);
}

TEST(GlobalMemory, UnlockReportsWhetherTheBlockIsStillLocked) {
  platform::MemHandle block = platform::GlobalAlloc(kMovableZeroed, 4);
  ASSERT_NE(platform::GlobalLock(block), nullptr);
  ASSERT_NE(platform::GlobalLock(block), nullptr);
  EXPECT_TRUE(platform::GlobalUnlock(block));
  EXPECT_FALSE(platform::GlobalUnlock(block));
  platform::GlobalFree(block);
}

TEST(GlobalMemory, NullHandlesAreRefusedOrIgnored) {
  EXPECT_EQ(platform::GlobalLock(nullptr), nullptr);
  EXPECT_EQ(platform::GlobalFree(nullptr), nullptr);
  EXPECT_EQ(platform::GlobalReAlloc(nullptr, 8, kMovableZeroed), nullptr);
}

TEST(GlobalMemory, ABlockTooLargeToExistIsRefused) {
  EXPECT_EQ(platform::GlobalAlloc(kMovableZeroed, SIZE_MAX), nullptr);
  platform::MemHandle block = platform::GlobalAlloc(kMovableZeroed, 4);
  EXPECT_EQ(platform::GlobalReAlloc(block, SIZE_MAX, kMovableZeroed), nullptr);
  EXPECT_NE(platform::GlobalLock(block), nullptr);  // a refused growth leaves the block as it was
  platform::GlobalUnlock(block);
  platform::GlobalFree(block);
}
