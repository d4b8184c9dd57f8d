// HashText's private copy: movable, zero-filled global memory of n + 1 bytes that is unlocked and
// freed again, and the same hash when that memory is refused. Global memory is replaced here by a
// recording fake, which the linker takes instead of the platform's.
#include <gtest/gtest.h>

#include <string>

#include "codec/password_code.h"
#include "platform/platform.h"

namespace {

struct FakeBlock {
  std::string bytes;
};

struct FakeGlobalMemory {
  bool refuse = false;
  uint32_t flags = 0;
  size_t size = 0;
  int locks = 0;
  int liveBlocks = 0;
  std::string lastFreed;  // the copy as the hash left it
} g_fake;

}  // namespace

namespace platform {

MemHandle GlobalAlloc(uint32_t flags, size_t bytes) {
  if (g_fake.refuse) return nullptr;
  g_fake.flags = flags;
  g_fake.size = bytes;
  ++g_fake.liveBlocks;
  return new FakeBlock{std::string(bytes, '\0')};
}

void* GlobalLock(MemHandle block) {
  if (block == nullptr) return nullptr;
  ++g_fake.locks;
  return static_cast<FakeBlock*>(block)->bytes.data();
}

bool GlobalUnlock(MemHandle) { return --g_fake.locks > 0; }

MemHandle GlobalFree(MemHandle block) {
  if (block == nullptr) return nullptr;
  g_fake.lastFreed = static_cast<FakeBlock*>(block)->bytes;
  delete static_cast<FakeBlock*>(block);
  --g_fake.liveBlocks;
  return nullptr;
}

}  // namespace platform

namespace {

class HashScratch : public ::testing::Test {
 protected:
  void SetUp() override { g_fake = FakeGlobalMemory{}; }
  void TearDown() override {
    EXPECT_EQ(g_fake.locks, 0);
    EXPECT_EQ(g_fake.liveBlocks, 0);
  }
};

TEST_F(HashScratch, CopyIsMovableZeroFilledAndFreed) {
  EXPECT_EQ(HashText("abc"), 394356u);
  EXPECT_EQ(g_fake.flags, platform::kGmemMoveable | platform::kGmemZeroInit);
  EXPECT_EQ(g_fake.size, 4u);
  // Bytes are written over, not exchanged: 'abc' ends as 'bbc'.
  EXPECT_EQ(g_fake.lastFreed, std::string("bbc\0", 4));
}

TEST_F(HashScratch, RefusedMemoryGivesTheSameHash) {
  struct Row {
    const char* label;
    std::string text;
  } rows[] = {
      {"abc", "abc"},
      {"empty", ""},
      {"255 bytes: the stack copy", std::string(255, 'x') + "yz"},
      {"256 bytes: a heap copy", std::string(254, '\x81') + "yz"},
      {"5000 bytes", std::string(4998, 'q') + "\xE9!"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    g_fake.refuse = false;
    const uint32_t expected = HashText(row.text.c_str());
    g_fake.refuse = true;
    const std::string before = row.text;
    EXPECT_EQ(HashText(row.text.c_str()), expected);
    EXPECT_EQ(row.text, before);
  }
  g_fake.refuse = true;
  EXPECT_EQ(HashText("abc"), 394356u);
}

}  // namespace
