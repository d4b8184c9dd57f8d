// Reads that the differential table cannot show (Windows leaves them unknown or Wine gets them wrong),
// integer parsing, path resolution, and the cache's promise: every call sees the file as it is now.
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/platform.h"
#include "platform/posix/provider/profile_number.h"
#include "platform/posix/provider/profile_source.h"
#include "tests/provider/scoped_system_calls.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/provider_folder.h"

namespace {

constexpr uint32_t kBufferBytes = 32;  // room for every value read below

using ProviderReads = ProviderFolder;

struct ReadCase {
  const char* label;
  const char* section;
  const char* key;
  uint32_t size;
  uint32_t ret;
  std::string_view bytes;  // what the call wrote from the buffer's start; the rest stays as it was
};

TEST_F(ProviderReads, SmallBuffersAndQuotedValues) {
  using namespace std::string_view_literals;
  Put("[S]\r\nname2=\"val2\"\r\nk=v\r\n");
  const ReadCase kCases[] = {
      {"key list, size 1", "S", nullptr, 1, 0, "\0"sv},
      {"key list, size 2", "S", nullptr, 2, 0, "\0\0"sv},
      {"key list, size 3: one character", "S", nullptr, 3, 1, "n\0\0"sv},
      {"section list, size 2", nullptr, nullptr, 2, 0, "\0\0"sv},
      // Quotes go before the value is cut: size 5 holds the whole inner text.
      {"quoted value, inner text just fits", "S", "name2", 5, 4, "val2\0"sv},
      {"quoted value, cut", "S", "name2", 4, 3, "val\0"sv},
  };
  for (const ReadCase& row : kCases) {
    SCOPED_TRACE(row.label);
    GuardedBuffer buffer(row.size, GuardedBuffer::kSentinel);
    EXPECT_EQ(
        platform::GetPrivateProfileStringA(row.section, row.key, "", buffer.data(), row.size, path_.c_str()),
        row.ret);
    EXPECT_EQ(buffer.Bytes(),
              std::string(row.bytes) + std::string(row.size - row.bytes.size(), GuardedBuffer::kSentinel));
    EXPECT_TRUE(buffer.GuardsIntact());
  }
  EXPECT_EQ(platform::GetPrivateProfileStringA("S", "k", "d", nullptr, 8, path_.c_str()), 0u);
}

TEST(ProviderNumbers, ParsesAsWindowsDoes) {
  struct {
    const char* text;
    uint32_t value;
  } const kCases[] = {
      {" \t 12", 12},
      {"0o17", 15},
      {"0b101", 5},
      {"-0x10", 0xFFFFFFF0u},
      {"0x", 0},
      {"0X1F", 0},
      {"0xfF", 255},
      {"-", 0},
      {"+-5", 0},
      {"0b102", 2},
      {"99999999999", 1215752191u},
      {"", 0},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(platform::provider::ParseProfileInteger(row.text), row.value);
  }
}

TEST(ProviderPaths, BareNamesLieInTheWindowsDirectory) {
  platform::provider::ProfilePath path;
  ASSERT_TRUE(platform::provider::ResolveProfilePath("KORVA.INI", &path));
  EXPECT_EQ(path.full, "/etc/KORVA.INI");
  EXPECT_EQ(path.folder, "/etc");
  ASSERT_TRUE(platform::provider::ResolveProfilePath("/KORVA.INI", &path));
  EXPECT_EQ(path.folder, "/");
  EXPECT_EQ(path.name, "KORVA.INI");
  ASSERT_TRUE(platform::provider::ResolveProfilePath("./cfg/KORVA.INI", &path));
  EXPECT_EQ(path.folder, "./cfg");
  for (const char* none : {"", "cfg/"}) EXPECT_FALSE(platform::provider::ResolveProfilePath(none, &path));
  EXPECT_FALSE(platform::provider::ResolveProfilePath(nullptr, &path));
}

// Counts the files the provider opens, to tell a cached read from a fresh one.
int g_opens = 0;
int CountingOpen(int dir, const char* path, int flags, mode_t mode) {
  ++g_opens;
  return platform::provider::RealSystemCalls().openat(dir, path, flags, mode);
}

std::string Value(const std::string& path) {
  char buffer[kBufferBytes];
  platform::GetPrivateProfileStringA("S", "k", "<none>", buffer, sizeof buffer, path.c_str());
  return buffer;
}

TEST_F(ProviderReads, EveryCallSeesTheFileAsItIsNow) {
  Put("[S]\nk=one\n");
  EXPECT_EQ(Value(path_), "one");
  // Same size, same inode, written at once: caught by the young-file rule even within one clock tick.
  Put("[S]\nk=two\n");
  EXPECT_EQ(Value(path_), "two");
  std::filesystem::remove(path_);
  EXPECT_EQ(Value(path_), "<none>");
  Put(folder_ + "/other", "[S]\nk=three\n");
  std::filesystem::rename(folder_ + "/other", path_);
  EXPECT_EQ(Value(path_), "three");
}

TEST_F(ProviderReads, AnOldUnchangedFileIsReadOnceAndChangesAreStillSeen) {
  Put("[S]\nk=one\n");
  // The cache vouches only for files older than the file system's timestamp granularity.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  ScopedSystemCalls calls;
  calls->openat = CountingOpen;
  g_opens = 0;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Value(path_), "one");
  EXPECT_EQ(g_opens, 1);

  // An in-place edit of the same size that puts the old mtime back still changes the ctime.
  struct stat before;
  ASSERT_EQ(::stat(path_.c_str(), &before), 0);
  Put("[S]\nk=two\n");
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
  EXPECT_EQ(Value(path_), "two");

  // The provider's own write is seen at once.
  EXPECT_TRUE(platform::WritePrivateProfileStringA("S", "k", "three", path_.c_str()));
  EXPECT_EQ(Value(path_), "three");
}

int g_statuses = 0;
int CountingStatus(int dir, const char* path, struct stat* status, int flags) {
  ++g_statuses;
  return platform::provider::RealSystemCalls().fstatat(dir, path, status, flags);
}

// A snapshot makes a call of many reads take one state of the file, even a file too young for the
// cache: one status read and one open for all of them. A change made meanwhile by another writer shows
// only after the snapshot; the thread's own write shows at once.
TEST_F(ProviderReads, ASnapshotReadsOneStateOfTheFile) {
  Put("[S]\nk=one\n");
  {
    const platform::ProfileSnapshot snapshot;
    ScopedSystemCalls calls;
    calls->openat = CountingOpen;
    calls->fstatat = CountingStatus;
    g_opens = g_statuses = 0;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Value(path_), "one");
    EXPECT_EQ(g_opens, 1);
    EXPECT_EQ(g_statuses, 1);
    Put("[S]\nk=other writer\n");
    EXPECT_EQ(Value(path_), "one");
    {
      const platform::ProfileSnapshot nested;
      EXPECT_EQ(Value(path_), "one");
    }
    EXPECT_EQ(Value(path_), "one");
  }
  EXPECT_EQ(Value(path_), "other writer");
  {
    const platform::ProfileSnapshot snapshot;
    EXPECT_EQ(Value(path_), "other writer");
    EXPECT_TRUE(platform::WritePrivateProfileStringA("S", "k", "own write", path_.c_str()));
    EXPECT_EQ(Value(path_), "own write");
    std::filesystem::remove(path_);
    EXPECT_EQ(Value(path_), "own write");
  }
  EXPECT_EQ(Value(path_), "<none>");
  // Reads under the writers' lock decide a write: they see what another writer left meanwhile.
  Put("[S]\nk=before\n");
  {
    const platform::ProfileSnapshot snapshot;
    EXPECT_EQ(Value(path_), "before");
    Put("[S]\nk=other writer\n");
    const platform::ProfileUpdate update(path_.c_str());
    EXPECT_EQ(Value(path_), "other writer");
  }
}

// Big sections are searched through a key table from their second search on: the table must give the
// scan's answers (first key wins, case ignored, comments and entries never match).
TEST_F(ProviderReads, BigSectionsGiveTheSameAnswersThroughTheirKeyTable) {
  std::string file = "[Servers]\n;hidden=c\nentry\n";
  for (int i = 0; i < 200; ++i) file += "s" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
  file += "S7=second\n";
  Put(file);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));  // old enough for the cache to keep it
  struct {
    const char* key;
    const char* value;
  } const kCases[] = {{"s0", "v0"},          {"S7", "v7"},        {" s199 ", "v199"},
                      {";hidden", "<none>"}, {"entry", "<none>"}, {"s200", "<none>"}};
  for (int round = 0; round < 3; ++round) {
    for (const auto& row : kCases) {
      SCOPED_TRACE(std::to_string(round) + " " + row.key);
      char buffer[kBufferBytes];
      platform::GetPrivateProfileStringA("Servers", row.key, "<none>", buffer, sizeof buffer, path_.c_str());
      EXPECT_STREQ(buffer, row.value);
    }
  }
  EXPECT_TRUE(platform::WritePrivateProfileStringA("servers", "s7", "new", path_.c_str()));
  EXPECT_NE(Take()->find("\ns7=new\n"), std::string::npos);
}

}  // namespace
