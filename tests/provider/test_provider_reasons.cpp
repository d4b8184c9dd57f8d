// The reason each failed read or write gives: the kind of file where the profile should be, what the
// writer may not do, and names that would read back as something else.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>

#include "platform/platform.h"
#include "platform/posix/provider/profile_outcome.h"
#include "platform/profile_text/profile_lines.h"
#include "tests/provider/profile_outcome_print.h"
#include "tests/provider/scoped_system_calls.h"
#include "tests/support/child_process.h"
#include "tests/support/provider_folder.h"

namespace {

using platform::LastProfileReadOutcome;
using platform::LastProfileWriteOutcome;
using platform::ProfileOutcome;
using platform::provider::RealSystemCalls;
using Cause = platform::ProfileCause;

constexpr const char* kProfile = "[Brontel]\nMServer=a\n";

int OpenForReadingRefused(int dir, const char* path, int flags, mode_t mode) {
  if (!(flags & (O_CREAT | O_DIRECTORY))) return errno = EACCES, -1;
  return RealSystemCalls().openat(dir, path, flags, mode);
}

class ProviderReasons : public ProviderFolder {
 protected:
  // What stands where the profile should be, made by each row.
  struct Row {
    const char* label;
    std::function<void()> make;
    ProfileOutcome read;   // what a read says (kMissing: defaults read, kNone: the file read)
    ProfileOutcome write;  // what a write says
  };

  void Link(const std::string& target) { ASSERT_EQ(::symlink(target.c_str(), path_.c_str()), 0); }
  std::string Read() {
    char value[8] = "";
    platform::GetPrivateProfileStringA("Brontel", "MServer", "-", value, sizeof value, path_.c_str());
    return value;
  }
};

TEST_F(ProviderReasons, EachReadAndWriteSaysWhyItFailed) {
  const Row kRows[] = {
      {"a profile", [this] { Put(kProfile); }, {}, {}},
      {"no file", [] {}, {Cause::kMissing, ENOENT}, {}},
      {"a folder",
       [this] { ASSERT_EQ(::mkdir(path_.c_str(), 0700), 0); },
       {Cause::kIsDirectory},
       {Cause::kIsDirectory}},
      {"a FIFO",
       [this] { ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0); },
       {Cause::kNotRegularFile},
       {Cause::kNotRegularFile}},
      {"a link to a device",
       [this] { Link("/dev/zero"); },
       {Cause::kNotRegularFile},
       {Cause::kNotRegularFile}},
      {"a link to itself", [this] { Link(path_); }, {Cause::kBadLink, ELOOP}, {Cause::kBadLink, ELOOP}},
      {"a link to nothing",
       [this] { Link(folder_ + "/gone"); },
       {Cause::kMissing, ENOENT},
       {Cause::kBadLink, ENOENT}},
      {"no folder",
       [this] {
         ::unlink(lockPath_.c_str());  // left by the writes before
         ASSERT_EQ(::rmdir(folder_.c_str()), 0);
       },
       {Cause::kMissing, ENOENT},
       {Cause::kNoFolder}},
      {"larger than a profile may be",
       [this] {
         Put(kProfile);
         ASSERT_EQ(::truncate(path_.c_str(), off_t{65} << 20), 0);
       },
       {Cause::kTooLarge},
       {Cause::kTooLarge}},
      {"UTF-16BE",
       [this] { Put(std::string("\xFE\xFF\0[\0S\0]", 8)); },
       {Cause::kUtf16Unreadable},
       {Cause::kUtf16NotRewritable}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.label);
    row.make();
    Read();
    EXPECT_EQ(LastProfileReadOutcome(), row.read);
    EXPECT_EQ(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()),
              !row.write.Failed());
    EXPECT_EQ(LastProfileWriteOutcome(), row.write);
    // ProbeProfileWrite foresees the write's outcome from the same steps, changing nothing.
    EXPECT_EQ(platform::ProbeProfileWrite(path_.c_str()), row.write);
    EXPECT_EQ(LastProfileReadOutcome(), row.read) << "a write leaves the last read's outcome alone";
    // The next successful read forgets the failure.
    ::mkdir(folder_.c_str(), 0700);
    std::filesystem::remove_all(path_);
    Put(kProfile);
    EXPECT_EQ(Read(), "a");
    EXPECT_EQ(LastProfileReadOutcome(), ProfileOutcome{});
    std::filesystem::remove_all(path_);
  }
}

// A read's and a write's outcome are kept apart: each outlasts the calls of the other kind after it.
TEST_F(ProviderReasons, ReadsAndWritesKeepTheirOutcomesApart) {
  Put(kProfile);
  {
    ScopedSystemCalls calls;
    calls->write = [](int, const void*, size_t) -> ssize_t { return errno = EDQUOT, -1; };
    EXPECT_FALSE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()));
  }
  EXPECT_EQ(Read(), "a");
  EXPECT_EQ(LastProfileReadOutcome(), ProfileOutcome{});
  EXPECT_EQ(LastProfileWriteOutcome(), (ProfileOutcome{Cause::kDiskFull, EDQUOT}));
  EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()));
  EXPECT_EQ(LastProfileWriteOutcome(), ProfileOutcome{});
  // A failed move does not pass for a failed read.
  ::unlink(path_.c_str());
  Read();
  const ProfileOutcome missing = LastProfileReadOutcome();
  Put(kProfile);
  const std::string other = folder_ + "/linked.ini";
  ASSERT_EQ(::link(path_.c_str(), other.c_str()), 0);
  EXPECT_FALSE(platform::MoveProfileKeyLast("Brontel", "MServer", "c", path_.c_str()));
  EXPECT_EQ(LastProfileWriteOutcome(), ProfileOutcome{Cause::kHardLinks});
  EXPECT_EQ(LastProfileReadOutcome(), missing);
}

// The probe answers at once and leaves no trace: no lock taken or waited for, no lock file made.
TEST_F(ProviderReasons, TheWriteProbeTakesNoLockAndMakesNothing) {
  EXPECT_EQ(platform::ProbeProfileWrite(path_.c_str()), ProfileOutcome{});
  EXPECT_FALSE(Take().has_value());
  EXPECT_FALSE(HasLockFile());
  Put(kProfile);
  EXPECT_EQ(platform::ProbeProfileWrite(path_.c_str()), ProfileOutcome{});
  EXPECT_FALSE(HasLockFile());
  {
    platform::ProfileUpdate update(path_.c_str());
    ASSERT_TRUE(update.Held());
    const ChildOutcome probe =
        RunInChild([this] { return platform::ProbeProfileWrite(path_.c_str()) == ProfileOutcome{}; });
    EXPECT_TRUE(probe.reported && probe.value == 1) << "the probe does not wait for the lock";
  }
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  EXPECT_EQ(platform::ProbeProfileWrite(path_.c_str()), ProfileOutcome{Cause::kReadOnly});
  EXPECT_EQ(Take(), kProfile);
}

TEST_F(ProviderReasons, AnUnreadableFileIsNamedSo) {
  Put(kProfile);
  ScopedSystemCalls calls;
  calls->openat = OpenForReadingRefused;
  EXPECT_EQ(Read(), "-");
  EXPECT_EQ(LastProfileReadOutcome(), (ProfileOutcome{Cause::kUnreadable, EACCES}));
}

// A file-size limit stops the write, once SIGXFSZ is ignored, and is named as such, not as a full disk.
TEST_F(ProviderReasons, AFileSizeLimitIsNamed) {
  Put(kProfile);
  const ChildOutcome limited = RunInChild([this] {
    std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {8, 8};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    const bool wrote = platform::WritePrivateProfileStringA("Brontel", "MServer", "bbbbbbbb", path_.c_str());
    return !wrote && LastProfileWriteOutcome() == ProfileOutcome{Cause::kFileSizeLimit, EFBIG} ? 0 : 1;
  });
  EXPECT_TRUE(limited.reported && limited.value == 0);
  EXPECT_EQ(Take(), kProfile);
}

// Writes whose result would read differently from what they mean are refused and change nothing: a
// file that would grow past what a read accepts (then no read, and no later write, would work), a move
// or rename of a name the section lists twice (reads would take the other line), and a rename onto a
// name that is taken or that reads back as another.
TEST_F(ProviderReasons, AWriteThatWouldSpoilWhatReadsGiveIsRefused) {
  std::string nearTheLimit = "[Servers]\nPROD=TCP:a,1\n;";
  nearTheLimit.resize(platform::provider::kMaxProfileBytes - 10, 'x');
  nearTheLimit.back() = '\n';
  struct Refusal {
    const char* label;
    std::string before;
    std::function<bool(const char* file)> write;
    Cause cause;
  };
  const Refusal kRefusals[] = {
      {"30 bytes more than a read accepts", nearTheLimit,
       [](const char* file) {
         return platform::WritePrivateProfileStringA("Servers", "DEV", "TCP:dev,1234567890", file);
       },
       Cause::kTooLarge},
      {"a name listed twice moved last", "[Servers]\nPROD=TCP:a,1\nDEV=TCP:d,3\nPROD=TCP:b,2\n",
       [](const char* file) { return platform::MoveProfileKeyLast("Servers", "prod", "TCP:a,1", file); },
       Cause::kKeyListedTwice},
      {"a name listed twice renamed", "[Servers]\nPROD=TCP:a,1\nDEV=TCP:d,3\nPROD=TCP:b,2\n",
       [](const char* file) { return platform::RenameProfileKey("Servers", "prod", "live", file); },
       Cause::kKeyListedTwice},
      {"renamed onto another key's name", "[Servers]\nPROD=TCP:a,1\nDEV=TCP:d,3\n",
       [](const char* file) { return platform::RenameProfileKey("Servers", "dev", "Prod", file); },
       Cause::kNewKeyTaken},
      {"renamed to a name that reads back shorter", "[Servers]\nPROD=TCP:a,1\nDEV=TCP:d,3\n",
       [](const char* file) { return platform::RenameProfileKey("Servers", "dev", "PROD=x", file); },
       Cause::kKeyWithEquals},
  };
  for (const Refusal& row : kRefusals) {
    SCOPED_TRACE(row.label);
    Put(row.before);
    struct stat before {};
    ASSERT_EQ(::stat(path_.c_str(), &before), 0);
    EXPECT_FALSE(row.write(path_.c_str()));
    EXPECT_EQ(LastProfileWriteOutcome(), ProfileOutcome{row.cause});
    // The same file, untouched (its bytes are not compared: a whole read of 64 MiB is slow here).
    struct stat after {};
    ASSERT_EQ(::stat(path_.c_str(), &after), 0);
    EXPECT_EQ(std::tie(after.st_ino, after.st_size, after.st_mtim.tv_sec, after.st_mtim.tv_nsec),
              std::tie(before.st_ino, before.st_size, before.st_mtim.tv_sec, before.st_mtim.tv_nsec));
    char value[16] = "";
    platform::GetPrivateProfileStringA("Servers", "PROD", "", value, sizeof value, path_.c_str());
    EXPECT_STREQ(value, "TCP:a,1");
  }
}

// What a person is told names the cause, the file it concerns and the user who owns it; a bare system
// error is the system's own words.
TEST(ProviderOutcomeTexts, NameTheCauseTheFileAndItsOwner) {
  struct Row {
    ProfileOutcome outcome;
    const char* text;
  };
  const Row kRows[] = {
      {{Cause::kForeignLockFile, 0, 65534, ".KORVA.INI.lock"},
       "its lock file is not one the writers made, and this user cannot replace it (.KORVA.INI.lock), "
       "owned by nobody (uid 65534)"},
      {{Cause::kLockFileUnopened, EACCES, -1, ".KORVA.INI.lock"},
       "its lock file cannot be opened for writing (.KORVA.INI.lock): Permission denied"},
      {{Cause::kNotOwner, 0, 0},
       "owned by another user: only its owner or root may rewrite it (a rewrite would change its owner), "
       "owned by root (uid 0)"},
      {{Cause::kFileSizeLimit, EFBIG}, "over this process's file-size limit (ulimit -f): File too large"},
      {{Cause::kSystemError, EIO}, "Input/output error"},
  };
  for (const Row& row : kRows) EXPECT_EQ(platform::DescribeProfileOutcome(row.outcome), row.text);
  // The texts of refused access say it already: the same for root (no errno) and any other user.
  EXPECT_EQ(platform::DescribeProfileOutcome({Cause::kReadOnly, EACCES}),
            platform::DescribeProfileOutcome({Cause::kReadOnly}));
}

TEST(ProviderNames, NamesThatReadBackAsSomethingElseAreTold) {
  struct Row {
    const char* section;
    const char* key;
    Cause cause;
  };
  const Row kRows[] = {
      {"Brontel", "MServer", Cause::kNone},
      {"Brontel", " MServer ", Cause::kNone},
      {"Bront;el", "M;Serv[er]", Cause::kNone},
      {"Brontel", "MServer=TEST", Cause::kKeyWithEquals},
      {"Brontel", ";MServer", Cause::kKeyLikeComment},
      {"Brontel", " \t;MServer", Cause::kKeyLikeComment},
      {"Brontel", "[MServer", Cause::kKeyLikeHeader},
      {"Bront]el", "MServer", Cause::kSectionWithClose},
      {"Brontel\n", "MServer", Cause::kLineBreak},
      {"Brontel", "MSer\rver", Cause::kLineBreak},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.section) + " / " + row.key);
    EXPECT_EQ(platform::CheckNamesReadBack(row.section, row.key).cause, row.cause);
  }
}

}  // namespace
