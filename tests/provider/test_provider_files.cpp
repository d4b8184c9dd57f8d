// The provider's file handling: failures at any system call leave the old file whole, interrupted
// calls are carried on, modes and owners survive a rewrite, stale temporaries are cleaned up, links
// are written through. That concurrent writers lose no update is the stress tests' (tests/stress).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix/provider/file_replace.h"
#include "platform/posix/provider/profile_outcome.h"
#include "tests/provider/profile_outcome_print.h"
#include "tests/provider/scoped_system_calls.h"
#include "tests/support/child_process.h"
#include "tests/support/provider_folder.h"

namespace {

using platform::ProfileOutcome;
using platform::provider::RealSystemCalls;
using Cause = platform::ProfileCause;
using platform::provider::SystemCalls;

constexpr uid_t kNobody = 65534;
constexpr const char* kBefore = "; keep\n[Brontel]\nMServer=a\n";
constexpr const char* kTwoKeys = "; keep\n[Brontel]\nMServer=a\nLast=z\n";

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
int UnlinkFails(int, const char*, int) { return errno = EBUSY, -1; }
ssize_t ReadFails(int, void*, size_t, off_t) { return errno = EIO, -1; }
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
int RenameFails(int, const char*, int, const char*, unsigned) { return errno = EXDEV, -1; }
int LockFails(int, int, struct flock*) { return errno = ENOLCK, -1; }
int FchmodFails(int, mode_t) { return errno = EPERM, -1; }
ssize_t ListAttributesFails(int, char*, size_t) { return errno = EIO, -1; }
int SetAttributeFails(int, const char*, const void*, size_t, int) { return errno = ENOSPC, -1; }

struct FaultCase {
  const char* label;
  std::function<void(SystemCalls&)> inject;
  ProfileOutcome reason{};  // what the failed write says
  int tempsLeft = 0;        // temporaries the failed writes cannot remove; the next write removes them
};

const FaultCase kFaults[] = {
    {"folder cannot be opened",
     [](SystemCalls& s) { s.openat = OpenFolderFails; },
     {Cause::kFolderNotWritable, EACCES}},
    {"lock refused", [](SystemCalls& s) { s.lock = LockFails; }, {Cause::kSystemError, ENOLCK}},
    {"file cannot be read", [](SystemCalls& s) { s.pread = ReadFails; }, {Cause::kSystemError, EIO}},
    {"temporary cannot be created",
     [](SystemCalls& s) { s.openat = OpenTempFails; },
     {Cause::kFolderNotWritable, EACCES}},
    {"mode cannot be set", [](SystemCalls& s) { s.fchmod = FchmodFails; }, {Cause::kSystemError, EPERM}},
    {"disk full at once", [](SystemCalls& s) { s.write = WriteFails; }, {Cause::kDiskFull, ENOSPC}},
    {"disk full after a few bytes",
     [](SystemCalls& s) { s.write = WriteRunsOut; },
     {Cause::kDiskFull, ENOSPC}},
    {"flush fails", [](SystemCalls& s) { s.fsync = FsyncFails; }, {Cause::kSystemError, EIO}},
    {"rename fails", [](SystemCalls& s) { s.renameat2 = RenameFails; }, {Cause::kSystemError, EXDEV}},
    {"attributes cannot be listed",
     [](SystemCalls& s) { s.flistxattr = ListAttributesFails; },
     {Cause::kSystemError, EIO}},
    {"an attribute cannot be set",
     [](SystemCalls& s) { s.fsetxattr = SetAttributeFails; },
     {Cause::kDiskFull, ENOSPC}},
    {"folder identity cannot be read",
     [](SystemCalls& s) { s.fstat = FstatFails<S_IFDIR>; },
     {Cause::kSystemError, EIO}},
    {"file cannot be opened for writing",
     [](SystemCalls& s) { s.openat = OpenFileFails; },
     {Cause::kUnreadable, EACCES}},
    {"file status cannot be read",
     [](SystemCalls& s) { s.fstat = FstatFails<S_IFREG>; },
     {Cause::kSystemError, EIO}},
    {"rename fails and the temporary cannot be removed",
     [](SystemCalls& s) {
       s.renameat2 = RenameFails;
       s.unlinkat = UnlinkFails;
     },
     {Cause::kSystemError, EXDEV},
     5},
};

using ProviderFiles = ProviderFolder;

using Kind = platform::ProfileKeyEdit::Kind;
const platform::ProfileKeyEdit kRenameAndWrite[] = {{Kind::kRename, "Brontel", "MServer", "Renamed"},
                                                    {Kind::kWrite, "Brontel", "Last", "y"}};

// Each kind of write (a value, a section deleted, a key moved last or renamed, a set of edits) meets each
// failure: it reports it, the file stays byte for byte with every entry and attribute, and the next write
// goes through.
TEST_F(ProviderFiles, AFailureAtAnyStepLeavesTheOldFileWhole) {
  for (const FaultCase& fault : kFaults) {
    SCOPED_TRACE(fault.label);
    Put(kTwoKeys);
    const bool attributes = ::setxattr(path_.c_str(), "user.origin", "ops", 3, 0) == 0;
    {
      ScopedSystemCalls calls;
      fault.inject(*calls);
      EXPECT_FALSE(platform::ApplyProfileEdits(kRenameAndWrite, std::size(kRenameAndWrite), path_.c_str()));
      EXPECT_EQ(platform::LastProfileWriteOutcome(), fault.reason);
      EXPECT_FALSE(
          platform::WritePrivateProfileStringA("Brontel", "MServer", "bbbbbbbbbbbbbbbb", path_.c_str()));
      EXPECT_EQ(platform::LastProfileWriteOutcome(), fault.reason);
      EXPECT_FALSE(platform::WritePrivateProfileStringA("Brontel", nullptr, nullptr, path_.c_str()));
      EXPECT_EQ(platform::LastProfileWriteOutcome(), fault.reason);
      EXPECT_FALSE(platform::MoveProfileKeyLast("Brontel", "MServer", "bbbbbbbbbbbbbbbb", path_.c_str()));
      EXPECT_EQ(platform::LastProfileWriteOutcome(), fault.reason);
      EXPECT_FALSE(platform::RenameProfileKey("Brontel", "MServer", "Renamed", path_.c_str()));
      EXPECT_EQ(platform::LastProfileWriteOutcome(), fault.reason);
    }
    EXPECT_EQ(Take(), kTwoKeys);
    EXPECT_EQ(Others().size(), static_cast<size_t>(fault.tempsLeft));
    char value[8];
    EXPECT_EQ(
        platform::GetPrivateProfileStringA("Brontel", "MServer", "", value, sizeof value, path_.c_str()), 1u);
    // Nothing stays stuck: the next write goes through and clears what the failed ones left.
    EXPECT_TRUE(platform::MoveProfileKeyLast("Brontel", "MServer", "c", path_.c_str()));
    EXPECT_EQ(platform::LastProfileWriteOutcome(), ProfileOutcome{});
    EXPECT_EQ(Take(), "; keep\n[Brontel]\nLast=z\nMServer=c\n");
    EXPECT_TRUE(Others().empty());
    if (attributes) {
      char origin[8] = {};
      EXPECT_EQ(::getxattr(path_.c_str(), "user.origin", origin, sizeof origin), 3);
    }
  }
}

ssize_t ReadLinkFails(int, const char*, char*, size_t) { return errno = EIO, -1; }
int ExchangeFails(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  if (flags & RENAME_EXCHANGE) return errno = EXDEV, -1;
  return RealSystemCalls().renameat2(fromDir, from, toDir, to, flags);
}
int LookFails(int, const char*, struct stat*, int) { return errno = EIO, -1; }

// The steps of a write through a link, and of a lock file put in the place of one the writers would not
// have made (here a FIFO), each meet a failure: the write says why, the profile, the link and the
// planted FIFO stay as they were, no temporary is left, and the next write goes through.
TEST_F(ProviderFiles, AFailureAtAnyStepOfALinkOrALockFileReplacementChangesNothing) {
  const std::string real = folder_ + "/real";
  ASSERT_EQ(::mkdir(real.c_str(), 0700), 0);
  const std::string target = real + "/KORVA.INI";
  const std::string lock = real + "/.KORVA.INI.lock";
  ASSERT_EQ(::symlink("real/KORVA.INI", path_.c_str()), 0);
  const long planter = ::geteuid() == 0 ? kNobody : ::geteuid();
  const FaultCase kSteps[] = {
      {"the link cannot be read",
       [](SystemCalls& s) { s.readlinkat = ReadLinkFails; },
       {Cause::kSystemError, EIO}},
      {"the name cannot be looked at",
       [](SystemCalls& s) { s.fstatat = LookFails; },
       {Cause::kSystemError, EIO}},
      {"the fresh lock file cannot be made",
       [](SystemCalls& s) { s.openat = OpenTempFails; },
       {Cause::kFolderNotWritable, EACCES}},
      {"the fresh lock file cannot be locked",
       [](SystemCalls& s) { s.lock = LockFails; },
       {Cause::kSystemError, ENOLCK}},
      {"the exchange with the planted name fails",
       [](SystemCalls& s) { s.renameat2 = ExchangeFails; },
       {Cause::kForeignLockFile, EXDEV, planter, ".KORVA.INI.lock"}},
  };
  for (const FaultCase& fault : kSteps) {
    SCOPED_TRACE(fault.label);
    Put(target, kBefore);
    ::unlink(lock.c_str());
    ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(lock.c_str(), kNobody, kNobody), 0);
    }
    {
      ScopedSystemCalls calls;
      fault.inject(*calls);
      EXPECT_FALSE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()));
      EXPECT_EQ(platform::LastProfileWriteOutcome(), fault.reason);
    }
    EXPECT_EQ(Take(target), kBefore);
    struct stat planted {};
    ASSERT_EQ(::lstat(lock.c_str(), &planted), 0);
    EXPECT_TRUE(S_ISFIFO(planted.st_mode));
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(real)) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{".KORVA.INI.lock", "KORVA.INI"})) << "no temporary is left";
    EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()));
    EXPECT_EQ(Take(target), "; keep\n[Brontel]\nMServer=b\n");
    ASSERT_EQ(::lstat(lock.c_str(), &planted), 0);
    EXPECT_TRUE(S_ISREG(planted.st_mode));
  }
}

// A step of taking away a folder of the writer's own (with entries) from the lock file's name fails:
// the write goes through all the same, and the next write's clean-up takes what is left.
int OpenTempFolderFails(int dir, const char* path, int flags, mode_t mode) {
  if ((flags & O_DIRECTORY) && std::string_view(path).starts_with(".KORVA.INI.tmp."))
    return errno = EACCES, -1;
  return RealSystemCalls().openat(dir, path, flags, mode);
}
int RemoveFolderFails(int dir, const char* path, int flags) {
  if (flags & AT_REMOVEDIR) return errno = EBUSY, -1;
  return RealSystemCalls().unlinkat(dir, path, flags);
}

TEST_F(ProviderFiles, AFolderAtTheLockNameThatCannotBeRemovedIsLeftToTheNextWrite) {
  const FaultCase kSteps[] = {
      {"the folder cannot be opened", [](SystemCalls& s) { s.openat = OpenTempFolderFails; }},
      {"a folder cannot be removed", [](SystemCalls& s) { s.unlinkat = RemoveFolderFails; }},
  };
  for (const FaultCase& fault : kSteps) {
    SCOPED_TRACE(fault.label);
    ASSERT_TRUE(std::filesystem::create_directories(lockPath_ + "/inner"));
    Put(lockPath_ + "/inner/kept", "x");
    Put(kBefore);
    {
      ScopedSystemCalls calls;
      fault.inject(*calls);
      EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()));
    }
    EXPECT_EQ(Take(), "; keep\n[Brontel]\nMServer=b\n");
    EXPECT_EQ(Others().size(), 1U) << "the folder, under a temporary name";
    EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "c", path_.c_str()));
    EXPECT_TRUE(Others().empty());
    ASSERT_EQ(::unlink(lockPath_.c_str()), 0);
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
      {"lock interrupted",
       [](SystemCalls& s) { s.lock = InterruptedOnce<&SystemCalls::lock, int, int, struct flock*>; }},
      {"read interrupted",
       [](SystemCalls& s) { s.pread = InterruptedOnce<&SystemCalls::pread, int, void*, size_t, off_t>; }},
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

// A new file is put in place only where none is: a file that another writer made meanwhile is not
// replaced but written again with this write's change, also where the file system cannot rename
// without replacing (the new file is then linked in).
int RenameNoReplaceUnknown(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  if (flags & RENAME_NOREPLACE) return errno = EINVAL, -1;
  return RealSystemCalls().renameat2(fromDir, from, toDir, to, flags);
}
int g_folderForRival = -1;
// Another writer makes the file between this writer's look and its rename.
int RivalMakesTheFileFirst(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  static thread_local bool made = false;
  if (!made) {
    made = true;
    const int fd = ::openat(g_folderForRival, "KORVA.INI", O_WRONLY | O_CREAT | O_EXCL, 0644);
    (void)!::write(fd, "[R]\nr=1\n", 8);
    ::close(fd);
  }
  return RealSystemCalls().renameat2(fromDir, from, toDir, to, flags);
}

TEST_F(ProviderFiles, ANewFileNeverReplacesOneMadeMeanwhile) {
  {
    ScopedSystemCalls calls;
    calls->renameat2 = RenameNoReplaceUnknown;
    EXPECT_TRUE(platform::WritePrivateProfileStringA("S", "k", "v", path_.c_str()));
  }
  EXPECT_EQ(Take(), "[S]\r\nk=v\r\n");
  EXPECT_TRUE(Others().empty());
  ASSERT_EQ(::unlink(path_.c_str()), 0);

  g_folderForRival = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
  {
    ScopedSystemCalls calls;
    calls->renameat2 = RivalMakesTheFileFirst;
    EXPECT_TRUE(platform::WritePrivateProfileStringA("S", "k", "v", path_.c_str()));
  }
  ::close(g_folderForRival);
  EXPECT_EQ(Take(), "[R]\nr=1\n[S]\nk=v\n");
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
  const ChildOutcome write = RunInChild([&path] {
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return 2;
    return platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path.c_str()) ? 1 : 0;
  });
  EXPECT_TRUE(write.reported && write.value != 2);
  return write.reported && write.value == 1;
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

// A file or folder without any write permission bit is read-only for every writer, root included
// (whom permissions would not stop), as a read-only profile is on Windows for administrators too.
TEST_F(ProviderFiles, ReadOnlyMeansReadOnlyForRootToo) {
  struct Row {
    const char* label;
    mode_t fileMode;
    mode_t folderMode;
    Cause cause;
  };
  const Row rows[] = {{"file 0444 in an open folder", 0444, 0777, Cause::kReadOnly},
                      {"file 0644 in a folder 0555", 0644, 0555, Cause::kFolderNotWritable}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Put(kBefore);
    ASSERT_EQ(::chmod(path_.c_str(), row.fileMode), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), row.folderMode), 0);
    EXPECT_FALSE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()));
    EXPECT_EQ(platform::LastProfileWriteOutcome().cause, row.cause);
    EXPECT_FALSE(platform::MoveProfileKeyLast("Brontel", "MServer", "b", path_.c_str()));
    EXPECT_EQ(platform::LastProfileWriteOutcome().cause, row.cause);
    EXPECT_FALSE(WritesAsUnprivilegedUser(path_));
    ASSERT_EQ(::chmod(folder_.c_str(), 0700), 0);
    EXPECT_EQ(Take(), kBefore);
    EXPECT_TRUE(Others().empty());
    ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  }
}

// A file with another hard link is not replaced: the rename would cut it off from its other name,
// which would keep the old text. The write fails with its reason and both names keep the file.
TEST_F(ProviderFiles, AFileWithOtherHardLinksIsRefused) {
  Put(kTwoKeys);
  const std::string other = folder_ + "/linked.ini";
  ASSERT_EQ(::link(path_.c_str(), other.c_str()), 0);
  EXPECT_FALSE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()));
  EXPECT_EQ(platform::LastProfileWriteOutcome(), ProfileOutcome{Cause::kHardLinks});
  EXPECT_FALSE(platform::MoveProfileKeyLast("Brontel", "MServer", "a", path_.c_str()));
  EXPECT_EQ(Take(), kTwoKeys);
  struct stat one;
  struct stat two;
  ASSERT_EQ(::stat(path_.c_str(), &one), 0);
  ASSERT_EQ(::stat(other.c_str(), &two), 0);
  EXPECT_EQ(one.st_ino, two.st_ino);
  ASSERT_EQ(::unlink(other.c_str()), 0);
  EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()));
}

// A writer that stops for good halfway through its temporary, to be killed there.
int g_stoppedWriterReady = -1;  // the pipe it reports on once its temporary holds bytes
ssize_t WriteSomeThenStop(int fd, const void* buffer, size_t bytes) {
  RealSystemCalls().write(fd, buffer, bytes < 4 ? bytes : 4);
  RealSystemCalls().write(g_stoppedWriterReady, "x", 1);
  for (;;) ::pause();
}

// Under the writers' lock no other writer is mid-write, so every temporary of the file is left over:
// here that of a writer killed and not yet reaped, one under another tag, and one under the names of an
// earlier writer (process id and serial number) of a process that is alive.
TEST_F(ProviderFiles, TemporariesOfKilledWritersAreRemoved) {
  Put(kBefore);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    g_stoppedWriterReady = ready[1];
    platform::provider::Sys().write = WriteSomeThenStop;
    platform::WritePrivateProfileStringA("Brontel", "MServer", "never", path_.c_str());
    ::_exit(0);
  }
  char byte;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_EQ(::kill(writer, SIGKILL), 0);
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(writer), &info, WEXITED | WNOWAIT), 0);  // dead, not reaped
  using platform::provider::TempName;
  const std::string liveTemp = TempName("KORVA.INI", 0x0123456789abcdef);
  const std::string earlierWriters = ".KORVA.INI.tmp.1.3";
  const std::string otherFile = TempName("OTHER.INI", 0x0123456789abcdef);  // another profile's
  const std::string notOurs = ".KORVA.INI.tmp.x.1";
  for (const std::string& name : {liveTemp, earlierWriters, otherFile, notOurs})
    Put(folder_ + "/" + name, "half a fi");
  ASSERT_EQ(Others().size(), 5u) << "the killed writer's temporary is there";

  EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()));
  std::vector<std::string> left = Others();
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = {otherFile, notOurs};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  EXPECT_EQ(Take(), "; keep\n[Brontel]\nMServer=b\n");
  ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);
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
