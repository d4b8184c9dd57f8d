// The writers' lock: an update holds other writers off around a read and the write that depends on
// it, while this thread's own writes inside go through, whatever spelling names the file; only a writer
// can hold it (a reader's lock on the folder or read lock on the profile stops no one, and the lock file
// gives nobody read access); a refused write makes no lock file; and a writer held off past the wait
// limit fails instead of waiting for ever.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/posix/provider/lock_file.h"
#include "platform/posix/provider/locked_profile.h"
#include "platform/posix/provider/profile_outcome.h"
#include "tests/provider/holder.h"
#include "tests/provider/profile_outcome_print.h"
#include "tests/provider/scoped_system_calls.h"
#include "tests/support/provider_folder.h"

namespace {

// A write that waits for its own thread's lock never returns: end the program instead of the test run.
constexpr unsigned kDeadlockSeconds = 20;
constexpr uid_t kNobody = 65534;

// Whether another writer (a lock through a description of its own) could take the lock right now.
bool LockFree(const std::string& lockPath) {
  int fd = ::open(lockPath.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock range {};
  range.l_type = F_WRLCK;
  const bool free = ::fcntl(fd, F_OFD_SETLK, &range) == 0;
  const int error = errno;
  ::close(fd);
  EXPECT_TRUE(free || error == EAGAIN);
  return free;
}

int g_lockTries = 0;
int CountedLock(int fd, int command, struct flock* range) {
  ++g_lockTries;
  return platform::provider::RealSystemCalls().lock(fd, command, range);
}

class ProviderUpdate : public ProviderFolder {
 protected:
  // Waits of these tests are short; a writer held off fails after this, not after ten seconds.
  void SetUp() override { platform::provider::SetLockWaitLimit(std::chrono::milliseconds(200)); }
  void TearDown() override {
    platform::provider::SetLockWaitLimit(std::chrono::milliseconds(platform::kProfileLockWaitMs));
  }
};

TEST_F(ProviderUpdate, HoldsOtherWritersOffAndLetsItsOwnThrough) {
  ASSERT_EQ(::symlink(folder_.c_str(), (folder_ + "/same").c_str()), 0);
  Put("[Brontel]\nMServer..=once\n");
  ::alarm(kDeadlockSeconds);
  {
    platform::ProfileUpdate update(path_.c_str());
    ASSERT_TRUE(update.Held());
    EXPECT_FALSE(LockFree(lockPath_));
    const std::string spellings[] = {path_, folder_ + "/./KORVA.INI", folder_ + "/same/KORVA.INI"};
    for (const std::string& spelling : spellings) {
      SCOPED_TRACE(spelling);
      EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "Via", spelling.c_str(), spelling.c_str()));
      EXPECT_FALSE(LockFree(lockPath_)) << "the update must go on over the new file";
    }
    {
      platform::ProfileUpdate inner(path_.c_str());
      EXPECT_TRUE(inner.Held());
    }
    EXPECT_FALSE(LockFree(lockPath_)) << "an inner update must not end the outer one";
    EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer..", nullptr, path_.c_str()));
  }
  ::alarm(0);
  EXPECT_TRUE(LockFree(lockPath_));
  EXPECT_EQ(Take(), "[Brontel]\nVia=" + folder_ + "/same/KORVA.INI\n");
}

TEST_F(ProviderUpdate, NotHeldWhereNoWriteCouldGo) {
  const std::string missing = folder_ + "/none/KORVA.INI";
  const char* const kFiles[] = {nullptr, "", missing.c_str(), path_.c_str()};  // the last: no file yet
  for (const char* file : kFiles) {
    SCOPED_TRACE(file != nullptr ? file : "(null)");
    platform::ProfileUpdate update(file);
    EXPECT_FALSE(update.Held());
  }
  EXPECT_FALSE(HasLockFile()) << "an update of no file makes no lock file";
}

// Another user who may only read takes the old kind of lock on the folder, and tries the writers' lock
// through the only descriptor he can open: the lock is refused him, and writers go on.
TEST_F(ProviderUpdate, AReaderCannotStopTheWriters) {
  Put("[Brontel]\nMServer=a\n");
  ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
  const std::string folder = folder_;
  const std::string path = path_;
  Holder reader([&folder, &path] {
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return false;
    if (::open(path.c_str(), O_RDWR) >= 0) return false;  // not a reader only
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const int file = ::open(path.c_str(), O_RDONLY);
    struct flock range {};
    range.l_type = F_WRLCK;
    return ::flock(dir, LOCK_EX) == 0 && ::fcntl(file, F_OFD_SETLK, &range) != 0 && errno == EBADF;
  });
  ASSERT_TRUE(reader.Holding()) << "the reader took the folder's lock and was refused the writers' lock";
  EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()));
  EXPECT_TRUE(platform::MoveProfileKeyLast("Brontel", "MServer", "c", path_.c_str()));
  EXPECT_EQ(Take(), "[Brontel]\nMServer=c\n");
}

// Another user who may only read the profile holds a read record lock on it, of either kind (a
// process's lock as lockf takes it, an open-file-description lock): the writers' lock is not on the
// profile, so writers go on.
TEST_F(ProviderUpdate, AReadLockOnTheProfileCannotStopTheWriters) {
  const int kReadLocks[] = {F_SETLK, F_OFD_SETLK};
  for (const int command : kReadLocks) {
    SCOPED_TRACE(command == F_SETLK ? "process lock" : "open-file-description lock");
    Put("[Brontel]\nMServer=a\n");
    ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    const std::string path = path_;
    Holder reader([&path, command] {
      if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return false;
      if (::open(path.c_str(), O_RDWR) >= 0) return false;  // not a reader only
      const int file = ::open(path.c_str(), O_RDONLY);
      struct flock range {};
      range.l_type = F_RDLCK;
      return ::fcntl(file, command, &range) == 0;
    });
    ASSERT_TRUE(reader.Holding()) << "the reader holds a read lock on the profile";
    EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()))
        << testing::PrintToString(platform::LastProfileWriteOutcome());
    EXPECT_TRUE(platform::ProfileUpdate(path_.c_str()).Held());
    EXPECT_EQ(Take(), "[Brontel]\nMServer=b\n");
  }
}

// The lock file takes the profile's write bits and no read bit, whatever the profile's mode, also when
// it was made before the profile's mode changed or left readable by hand: its owner's next write gives
// it the profile's writers again. Another user may open it only for writing, and only where he may
// write the profile.
TEST_F(ProviderUpdate, OnlyTheProfilesWritersCanOpenTheLockFile) {
  struct Case {
    mode_t profile;
    mode_t leftBefore;  // a lock file made before (by an earlier write, or by hand), or 0
    mode_t lock;        // the lock file's mode after a write
    bool othersWrite;   // whether nobody may open it for writing
  };
  const Case kCases[] = {
      {0644, 0, 0200, false},     // made by this write
      {0666, 0, 0222, true},      // made by this write
      {0640, 0666, 0200, false},  // left readable by hand
      {0666, 0200, 0222, true},   // made while the profile was 0644
      {0644, 0222, 0200, false},  // made while the profile was 0666
  };
  ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.profile);
    ::unlink(lockPath_.c_str());
    if (row.leftBefore != 0) {
      Put(lockPath_, "");
      ASSERT_EQ(::chmod(lockPath_.c_str(), row.leftBefore), 0);
    }
    Put("[Brontel]\nMServer=a\n");
    ASSERT_EQ(::chmod(path_.c_str(), row.profile), 0);
    EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()));
    struct stat lock;
    ASSERT_EQ(::stat(lockPath_.c_str(), &lock), 0);
    EXPECT_EQ(lock.st_mode & 07777, row.lock);
    if (::geteuid() != 0) continue;  // another user's view needs root to become him
    const std::string lockPath = lockPath_;
    Holder other([&lockPath] {
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return false;
      const int writer = ::open(lockPath.c_str(), O_WRONLY);
      if (writer >= 0) ::close(writer);
      return ::open(lockPath.c_str(), O_RDONLY) < 0 && errno == EACCES && writer >= 0;
    });
    EXPECT_EQ(other.Holding(), row.othersWrite);
  }
}

// The access ACL as the kernel keeps it: a version, then {tag, permissions, id} entries.
std::string AccessAcl(std::initializer_list<std::array<uint32_t, 3>> entries) {
  std::string acl;
  auto put = [&acl](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) acl.push_back(static_cast<char>(value >> (8 * i)));
  };
  put(2, 4);
  for (const auto& [tag, permissions, id] : entries) {
    put(tag, 2);
    put(permissions, 2);
    put(id, 4);
  }
  return acl;
}

// A user whom the profile's ACL lets write gets to write the lock file, and nobody to read it.
TEST_F(ProviderUpdate, TheLockFileTakesTheProfilesAclWithoutRead) {
  constexpr uint32_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
  constexpr uint32_t kNoId = 0xFFFFFFFF;
  Put("[Brontel]\nMServer=a\n");
  const std::string acl = AccessAcl({{kUserObj, 6, kNoId},
                                     {kUser, 6, kNobody},
                                     {kGroupObj, 4, kNoId},
                                     {kMask, 6, kNoId},
                                     {kOther, 4, kNoId}});
  if (::setxattr(path_.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "no POSIX ACLs here";
  ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
  EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()));
  char got[64];
  const ssize_t size = ::getxattr(lockPath_.c_str(), "system.posix_acl_access", got, sizeof got);
  ASSERT_GT(size, 0);
  EXPECT_EQ(std::string(got, static_cast<size_t>(size)), AccessAcl({{kUserObj, 2, kNoId},
                                                                    {kUser, 2, kNobody},
                                                                    {kGroupObj, 0, kNoId},
                                                                    {kMask, 2, kNoId},
                                                                    {kOther, 0, kNoId}}));
  if (::geteuid() == 0) {  // another user's view needs root to become him
    const std::string lockPath = lockPath_;
    Holder named([&lockPath] {
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return false;
      const int writer = ::open(lockPath.c_str(), O_WRONLY);
      return writer >= 0 && ::open(lockPath.c_str(), O_RDONLY) < 0 && errno == EACCES;
    });
    EXPECT_TRUE(named.Holding()) << "the user the ACL names may open it for writing only";
  }
  // The ACL taken off the profile, the next write takes it off the lock file: that user may no longer
  // write the profile, so he may no longer hold its writers off.
  ASSERT_EQ(::removexattr(path_.c_str(), "system.posix_acl_access"), 0);
  EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "c", path_.c_str()));
  EXPECT_LT(::getxattr(lockPath_.c_str(), "system.posix_acl_access", got, sizeof got), 0);
  EXPECT_EQ(errno, ENODATA);
}

// A write that is refused anyway makes no lock file.
TEST_F(ProviderUpdate, ARefusedWriteMakesNoLockFile) {
  struct Refusal {
    const char* label;
    std::function<void()> make;
    platform::ProfileCause cause;
  };
  const Refusal kRefusals[] = {
      {"read-only profile",
       [this] {
         Put("[Brontel]\nMServer=a\n");
         ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
       },
       platform::ProfileCause::kReadOnly},
      {"FIFO", [this] { ASSERT_EQ(::mkfifo(path_.c_str(), 0666), 0); },
       platform::ProfileCause::kNotRegularFile},
      {"folder", [this] { ASSERT_EQ(::mkdir(path_.c_str(), 0777), 0); },
       platform::ProfileCause::kIsDirectory},
      {"read-only folder", [this] { ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0); },
       platform::ProfileCause::kFolderNotWritable},
  };
  for (const Refusal& row : kRefusals) {
    SCOPED_TRACE(row.label);
    row.make();
    EXPECT_FALSE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()));
    EXPECT_EQ(platform::LastProfileWriteOutcome().cause, row.cause);
    EXPECT_FALSE(platform::ProfileUpdate(path_.c_str()).Held());
    EXPECT_FALSE(HasLockFile());
    ::chmod(folder_.c_str(), 0700);
    ::unlink(path_.c_str());
    ::rmdir(path_.c_str());
    ::unlink(lockPath_.c_str());  // a row that wrongly made one does not fail the next
  }
}

// A writer in another process holds the lock (an update, as a command around several writes holds
// it): a write gives up after the wait limit, says so, and leaves the file; once the holder is done,
// writes go through.
TEST_F(ProviderUpdate, AWriterHeldOffPastTheLimitFailsAndSaysWhy) {
  constexpr char kBefore[] = "[Servers]\nA=1\nB=2\n";
  Put(kBefore);
  const std::string path = path_;
  std::optional<Holder> writer;
  writer.emplace([&path] {
    static platform::ProfileUpdate* update = new platform::ProfileUpdate(path.c_str());
    return update->Held();
  });
  ASSERT_TRUE(writer->Holding());
  const platform::ProfileOutcome locked{platform::ProfileCause::kLocked};
  EXPECT_FALSE(platform::WritePrivateProfileStringA("Servers", "A", "x", path_.c_str()));
  EXPECT_EQ(platform::LastProfileWriteOutcome(), locked);
  EXPECT_EQ(platform::DescribeProfileOutcome(locked), "profile locked by another process");
  {
    // Having waited its time, the thread tries once more and does not wait again: the writes inside
    // an update that gave up, as a login's, go on after one wait.
    ScopedSystemCalls calls;
    calls->lock = CountedLock;
    g_lockTries = 0;
    EXPECT_FALSE(platform::MoveProfileKeyLast("Servers", "A", "1", path_.c_str()));
    EXPECT_EQ(platform::LastProfileWriteOutcome(), locked);
    EXPECT_EQ(g_lockTries, 1);
  }
  EXPECT_FALSE(platform::ProfileUpdate(path_.c_str()).Held());
  EXPECT_EQ(Take(), kBefore);
  writer.reset();
  EXPECT_TRUE(platform::MoveProfileKeyLast("Servers", "A", "1", path_.c_str()));
  EXPECT_EQ(Take(), "[Servers]\nB=2\nA=1\n");
}

// A writer making a profile that does not exist yet holds the lock too: another writer that would make
// it waits, fails after the limit and makes nothing.
TEST_F(ProviderUpdate, WritersOfAProfileNotYetMadeExcludeEachOther) {
  const std::string path = path_;
  std::optional<Holder> writer;
  writer.emplace([&path] {
    static auto* lock =
        new platform::provider::LockedProfile(path.c_str(), platform::provider::WhenMissing::kLock);
    return lock->Held() && !lock->Exists();
  });
  ASSERT_TRUE(writer->Holding());
  EXPECT_FALSE(platform::WritePrivateProfileStringA("S", "k", "v", path_.c_str()));
  EXPECT_EQ(platform::LastProfileWriteOutcome(), platform::ProfileOutcome{platform::ProfileCause::kLocked});
  EXPECT_FALSE(Take().has_value());
  writer.reset();
  EXPECT_TRUE(platform::WritePrivateProfileStringA("S", "k", "v", path_.c_str()));
  EXPECT_EQ(Take(), "[S]\r\nk=v\r\n");
}

}  // namespace
