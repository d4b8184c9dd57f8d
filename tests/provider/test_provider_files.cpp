// The provider's file handling: failures at any system call leave the old file whole, interrupted
// calls are carried on, modes and owners survive a rewrite, stale temporaries are cleaned up, links
// are written through. That concurrent writers lose no update is the stress tests' (tests/stress).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <functional>

#include "platform/platform.h"
#include "platform/posix/provider/file_replace.h"
#include "platform/profile_failure.h"
#include "tests/provider/profile_failure_print.h"
#include "tests/provider/scoped_system_calls.h"
#include "tests/support/provider_folder.h"

namespace {

using platform::ProfileFailure;
using platform::provider::RealSystemCalls;
using Cause = platform::ProfileCause;
using platform::provider::SystemCalls;

constexpr uid_t kNobody = 65534;
constexpr const char* kBefore = "; keep\n[Brontel]\nMServer=a\n";

// Failing stand-ins for the system calls; each fails the way a full disk or a broken mount would.
int OpenTempFails(int dir, const char* path, int flags, mode_t mode) {
  if (flags & O_CREAT) return errno = EACCES, -1;
  return RealSystemCalls().openat(dir, path, flags, mode);
}
int OpenFolderFails(int dir, const char* path, int flags, mode_t mode) {
  if (flags & O_DIRECTORY) return errno = EACCES, -1;
  return RealSystemCalls().openat(dir, path, flags, mode);
}
int OpenFileFails(int dir, const char* path, int flags, mode_t mode) {
  if (!(flags & (O_CREAT | O_DIRECTORY))) return errno = EACCES, -1;
  return RealSystemCalls().openat(dir, path, flags, mode);
}
// fstat fails for the kind of file named: the folder the lock is taken on, or the profile itself.
template <mode_t kKind>
int FstatFails(int fd, struct stat* status) {
  int rc = RealSystemCalls().fstat(fd, status);
  if (rc == 0 && (status->st_mode & S_IFMT) == kKind) return errno = EIO, -1;
  return rc;
}
int AccessCheckFails(int, const char*, int, int) { return errno = EIO, -1; }
int AccessRefused(int, const char*, int, int) { return errno = EACCES, -1; }
int UnlinkFails(int, const char*, int) { return errno = EBUSY, -1; }
ssize_t ReadFails(int, void*, size_t) { return errno = EIO, -1; }
ssize_t WriteFails(int, const void*, size_t) { return errno = ENOSPC, -1; }
// Writes a few bytes, then the disk is full: a partial temporary must not replace the file.
ssize_t WriteRunsOut(int fd, const void* buffer, size_t bytes) {
  static thread_local bool wrote = false;
  if (!wrote) {
    wrote = true;
    return RealSystemCalls().write(fd, buffer, bytes < 4 ? bytes : 4);
  }
  wrote = false;
  return errno = ENOSPC, -1;
}
int FsyncFails(int) { return errno = EIO, -1; }
int CloseFails(int fd) {
  RealSystemCalls().close(fd);
  return errno = EIO, -1;
}
int RenameFails(int, const char*, int, const char*) { return errno = EXDEV, -1; }
int FlockFails(int, int) { return errno = ENOLCK, -1; }
int FchmodFails(int, mode_t) { return errno = EPERM, -1; }

struct FaultCase {
  const char* label;
  std::function<void(SystemCalls&)> inject;
  ProfileFailure reason{};  // what the failed write says
  int tempsLeft = 0;        // temporaries the failed writes cannot remove; the next write removes them
};

const FaultCase kFaults[] = {
    {"folder cannot be opened",
     [](SystemCalls& s) { s.openat = OpenFolderFails; },
     {Cause::kFolderNotWritable, EACCES}},
    {"lock refused", [](SystemCalls& s) { s.flock = FlockFails; }, {Cause::kSystemError, ENOLCK}},
    {"file cannot be read", [](SystemCalls& s) { s.read = ReadFails; }, {Cause::kSystemError, EIO}},
    {"temporary cannot be created",
     [](SystemCalls& s) { s.openat = OpenTempFails; },
     {Cause::kFolderNotWritable, EACCES}},
    {"mode cannot be set", [](SystemCalls& s) { s.fchmod = FchmodFails; }, {Cause::kSystemError, EPERM}},
    {"disk full at once", [](SystemCalls& s) { s.write = WriteFails; }, {Cause::kDiskFull, ENOSPC}},
    {"disk full after a few bytes",
     [](SystemCalls& s) { s.write = WriteRunsOut; },
     {Cause::kDiskFull, ENOSPC}},
    {"flush fails", [](SystemCalls& s) { s.fsync = FsyncFails; }, {Cause::kSystemError, EIO}},
    {"close reports a lost write", [](SystemCalls& s) { s.close = CloseFails; }, {Cause::kSystemError, EIO}},
    {"rename fails", [](SystemCalls& s) { s.renameat = RenameFails; }, {Cause::kSystemError, EXDEV}},
    {"folder identity cannot be read",
     [](SystemCalls& s) { s.fstat = FstatFails<S_IFDIR>; },
     {Cause::kSystemError, EIO}},
    {"file cannot be opened for reading",
     [](SystemCalls& s) { s.openat = OpenFileFails; },
     {Cause::kUnreadable, EACCES}},
    {"file status cannot be read",
     [](SystemCalls& s) { s.fstat = FstatFails<S_IFREG>; },
     {Cause::kSystemError, EIO}},
    {"write access cannot be checked",
     [](SystemCalls& s) { s.faccessat = AccessCheckFails; },
     {Cause::kSystemError, EIO}},
    {"write access refused", [](SystemCalls& s) { s.faccessat = AccessRefused; }, {Cause::kReadOnly, EACCES}},
    {"rename fails and the temporary cannot be removed",
     [](SystemCalls& s) {
       s.renameat = RenameFails;
       s.unlinkat = UnlinkFails;
     },
     {Cause::kSystemError, EXDEV},
     2},
};

using ProviderFiles = ProviderFolder;

TEST_F(ProviderFiles, AFailureAtAnyStepLeavesTheOldFileWhole) {
  for (const FaultCase& fault : kFaults) {
    SCOPED_TRACE(fault.label);
    Put(kBefore);
    {
      ScopedSystemCalls calls;
      fault.inject(*calls);
      EXPECT_FALSE(
          platform::WritePrivateProfileStringA("Brontel", "MServer", "bbbbbbbbbbbbbbbb", path_.c_str()));
      EXPECT_EQ(platform::LastProfileFailure(), fault.reason);
      EXPECT_FALSE(platform::WritePrivateProfileStringA("Brontel", nullptr, nullptr, path_.c_str()));
      EXPECT_EQ(platform::LastProfileFailure(), fault.reason);
    }
    EXPECT_EQ(Take(), kBefore);
    EXPECT_EQ(Others().size(), static_cast<size_t>(fault.tempsLeft));
    char value[8];
    EXPECT_EQ(
        platform::GetPrivateProfileStringA("Brontel", "MServer", "", value, sizeof value, path_.c_str()), 1u);
    // Nothing stays stuck: the next write goes through and clears what the failed ones left.
    EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "c", path_.c_str()));
    EXPECT_EQ(platform::LastProfileFailure(), ProfileFailure{});
    EXPECT_EQ(Take(), "; keep\n[Brontel]\nMServer=c\n");
    EXPECT_TRUE(Others().empty());
  }
}

// Calls that a signal interrupts, and writes that take only part of the bytes, are carried on: the
// write succeeds with the whole file.
// Every other call of one kind is interrupted before it starts; the next one goes through.
template <auto kCall, typename... Args>
auto InterruptedOnce(Args... args) {
  static thread_local bool interrupted = false;
  using Result = decltype((RealSystemCalls().*kCall)(args...));
  interrupted = !interrupted;
  if (interrupted) return errno = EINTR, Result{-1};
  return (RealSystemCalls().*kCall)(args...);
}
ssize_t WriteThreeBytesAtATime(int fd, const void* buffer, size_t bytes) {
  return RealSystemCalls().write(fd, buffer, bytes < 3 ? bytes : 3);
}

TEST_F(ProviderFiles, InterruptedAndShortCallsAreCarriedOn) {
  const FaultCase kCarriedOn[] = {
      {"lock interrupted", [](SystemCalls& s) { s.flock = InterruptedOnce<&SystemCalls::flock, int, int>; }},
      {"read interrupted",
       [](SystemCalls& s) { s.read = InterruptedOnce<&SystemCalls::read, int, void*, size_t>; }},
      {"write interrupted",
       [](SystemCalls& s) { s.write = InterruptedOnce<&SystemCalls::write, int, const void*, size_t>; }},
      {"short writes", [](SystemCalls& s) { s.write = WriteThreeBytesAtATime; }},
  };
  for (const FaultCase& fault : kCarriedOn) {
    SCOPED_TRACE(fault.label);
    Put(kBefore);
    ScopedSystemCalls calls;
    fault.inject(*calls);
    EXPECT_TRUE(
        platform::WritePrivateProfileStringA("Brontel", "MServer", "bbbbbbbbbbbbbbbb", path_.c_str()));
    EXPECT_EQ(Take(), "; keep\n[Brontel]\nMServer=bbbbbbbbbbbbbbbb\n");
    EXPECT_TRUE(Others().empty());
  }
}

TEST_F(ProviderFiles, AFailedCreationLeavesNoFile) {
  ScopedSystemCalls calls;
  calls->fsync = FsyncFails;
  EXPECT_FALSE(platform::WritePrivateProfileStringA("S", "k", "v", path_.c_str()));
  EXPECT_FALSE(Take().has_value());
  EXPECT_TRUE(Others().empty());
}

// The exact mode, special bits included, whatever the writer's umask would give a new file.
TEST_F(ProviderFiles, ModeSurvivesARewrite) {
  for (mode_t mask : {022u, 077u}) {
    for (mode_t mode : {0600u, 0604u, 0640u, 0664u, 02660u, 01644u}) {
      SCOPED_TRACE(std::to_string(mode) + " under umask " + std::to_string(mask));
      Put(kBefore);
      ASSERT_EQ(::chmod(path_.c_str(), mode), 0);
      const mode_t old = ::umask(mask);
      EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", std::to_string(mode).c_str(),
                                                       path_.c_str()));
      ::umask(old);
      struct stat status;
      ASSERT_EQ(::stat(path_.c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 07777, mode);
    }
  }
}

TEST_F(ProviderFiles, NewFileTakesTheUsualMode) {
  mode_t old = ::umask(022);
  EXPECT_TRUE(platform::WritePrivateProfileStringA("S", "k", "v", path_.c_str()));
  ::umask(old);
  struct stat status;
  ASSERT_EQ(::stat(path_.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST_F(ProviderFiles, OwnerSurvivesARewriteByAPrivilegedWriter) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a privileged writer can keep another user's ownership";
  Put(kBefore);
  ASSERT_EQ(::chown(path_.c_str(), kNobody, kNobody), 0);
  EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()));
  struct stat status;
  ASSERT_EQ(::stat(path_.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, kNobody);
  EXPECT_EQ(status.st_gid, kNobody);
}

// Runs one write in a child process without privileges (as nobody when the tests run as root, whom
// permissions do not stop); true when the write returned true.
bool WritesAsUnprivilegedUser(const std::string& path) {
  pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
    ::_exit(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path.c_str()) ? 1 : 0);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2);
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST_F(ProviderFiles, UnwritableFolderFailsAndKeepsTheFile) {
  Put(kBefore);
  ASSERT_EQ(::chmod(path_.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
  EXPECT_FALSE(WritesAsUnprivilegedUser(path_));
  EXPECT_EQ(Take(), kBefore);
  EXPECT_TRUE(Others().empty());
}

// Files and folders the writer may not use as a write needs: the write fails, nothing is made or left.
TEST_F(ProviderFiles, RefusedWritesLeaveEverythingAsItWas) {
  struct Refusal {
    const char* label;
    mode_t fileMode;  // 0: no file
    mode_t folderMode;
  };
  const Refusal kRefusals[] = {
      {"file the writer may write but not read", 0200, 0777},
      {"no file yet, folder the writer may not write", 0, 0555},
      {"folder the writer may not list (nor lock)", 0666, 0311},
  };
  for (const Refusal& row : kRefusals) {
    SCOPED_TRACE(row.label);
    ::unlink(path_.c_str());
    if (row.fileMode != 0) {
      Put(kBefore);
      if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path_.c_str(), kNobody, kNobody), 0);
      }
      ASSERT_EQ(::chmod(path_.c_str(), row.fileMode), 0);
    }
    ASSERT_EQ(::chmod(folder_.c_str(), row.folderMode), 0);
    EXPECT_FALSE(WritesAsUnprivilegedUser(path_));
    ASSERT_EQ(::chmod(folder_.c_str(), 0700), 0);
    EXPECT_EQ(Take(), row.fileMode != 0 ? std::optional<std::string>(kBefore) : std::nullopt);
    EXPECT_TRUE(Others().empty());
  }
}

// The folder would allow the rename, but the file itself is read-only: it is not replaced.
TEST_F(ProviderFiles, ReadOnlyFileIsNotRewritten) {
  Put(kBefore);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path_.c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
  EXPECT_FALSE(WritesAsUnprivilegedUser(path_));
  EXPECT_EQ(Take(), kBefore);
  EXPECT_TRUE(Others().empty());
}

TEST_F(ProviderFiles, StaleTemporariesOfDeadWritersAreRemoved) {
  pid_t dead = ::fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
  using platform::provider::TempName;
  const std::string deadTemp = TempName("KORVA.INI", dead, 7);
  const std::string liveTemp = TempName("KORVA.INI", 1, 3);      // pid 1 is always alive
  const std::string otherFile = TempName("OTHER.INI", dead, 1);  // another profile's
  const std::string notOurs = ".KORVA.INI.tmp.x.1";
  for (const std::string& name : {deadTemp, liveTemp, otherFile, notOurs})
    Put(folder_ + "/" + name, "half a fi");
  EXPECT_TRUE(platform::WritePrivateProfileStringA("S", "k", "v", path_.c_str()));
  std::vector<std::string> left = Others();
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = {liveTemp, otherFile, notOurs};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

TEST_F(ProviderFiles, WritesGoThroughALinkToItsFile) {
  const std::string real = folder_ + "/real";
  ASSERT_EQ(::mkdir(real.c_str(), 0755), 0);
  Put(real + "/korva.ini", kBefore);
  ASSERT_EQ(::symlink("real/korva.ini", path_.c_str()), 0);
  EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()));
  struct stat status;
  ASSERT_EQ(::lstat(path_.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(Take(real + "/korva.ini"), "; keep\n[Brontel]\nMServer=b\n");

  const std::string dangling = folder_ + "/dangling.ini";
  ASSERT_EQ(::symlink("real/none/x.ini", dangling.c_str()), 0);
  EXPECT_FALSE(platform::WritePrivateProfileStringA("S", "k", "v", dangling.c_str()));
}

}  // namespace
