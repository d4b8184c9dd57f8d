// Writes in folders that other users of the machine may write (a sticky world-writable folder, a team's
// group-writable folder), with those users' plants in place: a link to root's files, a hard link or a
// FIFO as the lock file, names taken in advance. The other users act through setpriv (the planted files
// are theirs), so these tests need root and are skipped without it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/provider/profile_outcome.h"
#include "tests/provider/holder.h"
#include "tests/provider/profile_outcome_print.h"
#include "tests/support/provider_folder.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::ProfileOutcome;
using Cause = platform::ProfileCause;
using testing::HasSubstr;

constexpr uid_t kNobody = 65534;
constexpr uid_t kDaemon = 1;
constexpr gid_t kTeam = 4242;  // a group of daemon and bin, made for the test by number
constexpr char kProfile[] = "[Brontel]\nMServer=a\n";

// What the writer run as another user said.
struct WriterRun {
  int exit = -1;
  int cause = -1;     // the outcome's cause, as a number
  std::string text;   // the outcome as a person reads it
  std::string value;  // what a read gave
};

// A user as setpriv takes it: the user, his group, and his supplementary groups ("" for none).
struct User {
  const char* name;
  const char* group;
  const char* groups;
};
const User kDaemonInTeam = {"daemon", "daemon", "4242"};
const User kDaemonAlone = {"daemon", "daemon", ""};
const User kBinInTeam = {"bin", "bin", "4242"};

// Runs the profile writer as user with args, through setpriv; its report is read from a pipe.
WriterRun RunAs(const User& user, const std::vector<std::string>& args) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    std::vector<std::string> words = {"setpriv", std::string("--reuid=") + user.name,
                                      std::string("--regid=") + user.group};
    words.push_back(user.groups[0] != '\0' ? std::string("--groups=") + user.groups : "--clear-groups");
    words.push_back(QL_PROFILE_WRITER);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execvp("setpriv", argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string output;
  char buffer[512];
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<size_t>(got));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  WriterRun run;
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const size_t space = output.find(' ');
  const size_t line = output.find('\n');
  if (space != std::string::npos && line != std::string::npos && space < line) {
    run.cause = std::stoi(output.substr(0, space));
    run.text = output.substr(space + 1, line - space - 1);
    run.value = output.substr(line + 1);
    if (!run.value.empty() && run.value.back() == '\n') run.value.pop_back();
  }
  return run;
}

// An outcome of this process's own, as RunAs reports the writer's.
WriterRun Probed(const ProfileOutcome& outcome) {
  return {0, static_cast<int>(outcome.cause), platform::DescribeProfileOutcome(outcome), ""};
}

// Owner, group, mode, link count and bytes of a file, compared whole.
struct FileState {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
  nlink_t links = 0;
  std::string bytes;
  bool operator==(const FileState&) const = default;
};
void PrintTo(const FileState& state, std::ostream* out) {
  *out << state.owner << ':' << state.group << ' ' << std::oct << state.mode << std::dec << " links "
       << state.links << " \"" << state.bytes << '"';
}
FileState StateOf(const std::string& path) {
  struct stat status {};
  ::lstat(path.c_str(), &status);
  const bool file = S_ISREG(status.st_mode);  // a FIFO is not read: that would wait for a writer
  return {status.st_uid, status.st_gid, status.st_mode, status.st_nlink,
          file ? ReadFileBytes(path).value_or("") : ""};
}

class SharedFolder : public ProviderFolder {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "acting as other users (setpriv) needs root";
    // The users reach the folder: the scratch folders' parents are open to them.
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
  }
  std::string Read(const std::string& path) {
    char value[64] = "";
    platform::GetPrivateProfileStringA("Brontel", "MServer", "-", value, sizeof value, path.c_str());
    return value;
  }
};

// A link another user planted in a sticky folder that others may write is not followed (the kernel's
// protected_symlinks rule, whatever the setting); a link of the folder's owner there, or any link in a
// folder only its owner may write, is.
TEST_F(SharedFolder, OnlyTrustedLinksAreFollowed) {
  TempFolder closed;  // root's own, 0700
  const std::string target = closed.PathOf("secret.ini");
  struct Row {
    const char* label;
    mode_t folderMode;
    uid_t linkOwner;
    bool followed;
  };
  const Row kRows[] = {
      {"another user's link in a sticky folder others may write", 01777, kNobody, false},
      {"the folder owner's link there", 01777, 0, true},
      {"another user's link in a folder only root may write", 0755, kNobody, true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.label);
    Put(target, "[Own]\nx=1\n");
    ::unlink(path_.c_str());
    ASSERT_EQ(::symlink(target.c_str(), path_.c_str()), 0);
    ASSERT_EQ(::lchown(path_.c_str(), row.linkOwner, row.linkOwner), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), row.folderMode), 0);
    const ProfileOutcome probe = platform::ProbeProfileWrite(path_.c_str());
    EXPECT_EQ(platform::WritePrivateProfileStringA("Brontel", "MServer", "PROD", path_.c_str()),
              row.followed);
    EXPECT_EQ(platform::LastProfileWriteOutcome(), probe);
    if (row.followed) {
      EXPECT_EQ(Take(target), "[Own]\nx=1\n[Brontel]\nMServer=PROD\n");
      continue;
    }
    EXPECT_EQ(probe, (ProfileOutcome{Cause::kForeignLink, 0, kNobody}));
    EXPECT_THAT(platform::DescribeProfileOutcome(probe), HasSubstr("owned by nobody (uid 65534)"));
    EXPECT_EQ(Take(target), "[Own]\nx=1\n");
    EXPECT_FALSE(Take(closed.PathOf(".secret.ini.lock")).has_value()) << "no lock file beside the target";
    EXPECT_TRUE(Others().empty()) << "nothing made beside the link";
  }
}

bool HasAttribute(const std::string& path, const char* name) {
  return ::getxattr(path.c_str(), name, nullptr, 0) >= 0;
}

// A team's profile, root:team 0660 in a root:team 0775 folder: a member's write (or his one-shot key)
// is refused with the reason and changes nothing; the other member goes on reading; root's write keeps
// owner, group, mode and attributes (trusted ones too), and the members read the new text.
TEST_F(SharedFolder, ATeamsProfileKeepsItsOwnerGroupModeAndAttributes) {
  ASSERT_EQ(::chown(folder_.c_str(), 0, kTeam), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 0775), 0);
  Put(kProfile);
  ASSERT_EQ(::chown(path_.c_str(), 0, kTeam), 0);
  ASSERT_EQ(::chmod(path_.c_str(), 0660), 0);
  const bool attributes = ::setxattr(path_.c_str(), "trusted.origin", "ops", 3, 0) == 0 &&
                          ::setxattr(path_.c_str(), "user.origin", "ops", 3, 0) == 0;
  EXPECT_TRUE(
      platform::WritePrivateProfileStringA("Brontel", "Lock", "made", path_.c_str()));  // the lock file
  const FileState before = StateOf(path_);
  const std::vector<std::vector<std::string>> kMemberWrites = {
      {"set", path_, "Brontel", "MServer", "b"},
      {"unset", path_, "Brontel", "MServer"},
      {"move", path_, "Brontel", "MServer", "b"},
      {"rename", path_, "Brontel", "MServer", "Server"},
  };
  for (const std::vector<std::string>& write : kMemberWrites) {
    SCOPED_TRACE(write[0]);
    const WriterRun run = RunAs(kDaemonInTeam, write);
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.cause, static_cast<int>(Cause::kNotOwner));
    EXPECT_THAT(run.text, HasSubstr("owned by root (uid 0)"));
    EXPECT_EQ(StateOf(path_), before);
    if (attributes) {
      EXPECT_TRUE(HasAttribute(path_, "trusted.origin") && HasAttribute(path_, "user.origin"));
    }
  }
  EXPECT_EQ(RunAs(kBinInTeam, {"get", path_, "Brontel", "MServer"}).value, "a");

  EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "c", path_.c_str()));
  const FileState after = StateOf(path_);
  EXPECT_EQ(std::tie(after.owner, after.group, after.mode),
            std::tie(before.owner, before.group, before.mode));
  if (attributes) {
    EXPECT_TRUE(HasAttribute(path_, "trusted.origin") && HasAttribute(path_, "user.origin"));
  }
  const WriterRun member = RunAs(kBinInTeam, {"get", path_, "Brontel", "MServer"});
  EXPECT_EQ(member.exit, 0) << member.text;
  EXPECT_EQ(member.value, "c");
}

// The profile's own user (not root) keeps its group where he belongs to it; where he does not, the
// rewrite could not keep it, and the write is refused rather than change it.
TEST_F(SharedFolder, AnOwnersWriteKeepsTheGroupOrIsRefused) {
  ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
  Put(kProfile);
  ASSERT_EQ(::chown(path_.c_str(), kDaemon, kTeam), 0);
  ASSERT_EQ(::chmod(path_.c_str(), 0660), 0);
  const WriterRun member = RunAs(kDaemonInTeam, {"set", path_, "Brontel", "MServer", "b"});
  EXPECT_EQ(member.exit, 0) << member.text;
  FileState state = StateOf(path_);
  EXPECT_EQ(std::tie(state.owner, state.group, state.mode, state.bytes),
            std::tie(kDaemon, kTeam, state.mode, "[Brontel]\nMServer=b\n"));
  EXPECT_EQ(state.mode & 07777, 0660u);

  const WriterRun alone = RunAs(kDaemonAlone, {"set", path_, "Brontel", "MServer", "c"});
  EXPECT_EQ(alone.exit, 1);
  EXPECT_EQ(alone.cause, static_cast<int>(Cause::kOwnerNotKept)) << alone.text;
  EXPECT_EQ(StateOf(path_), state);
  EXPECT_TRUE(Others().empty());
}

// Another user hard-links the lock file's name, in a sticky folder, to a file of a third user's: the
// writers never give that file an owner, mode or ACL, whoever owns the profile; they put a lock file of
// their own in its place.
TEST_F(SharedFolder, ALockFileWithOtherLinksIsNeverChanged) {
  ASSERT_EQ(::chmod(folder_.c_str(), 01777), 0);
  TempFolder theirs;
  ASSERT_EQ(::chmod(theirs.path().c_str(), 0755), 0);
  const std::string notes = theirs.PathOf("notes");
  for (const uid_t profileOwner : {uid_t{0}, kNobody}) {
    SCOPED_TRACE(profileOwner);
    Put(notes, "daemon's notes");
    ASSERT_EQ(::chown(notes.c_str(), kDaemon, kDaemon), 0);
    ASSERT_EQ(::chmod(notes.c_str(), 0666), 0);
    ::unlink(lockPath_.c_str());
    ASSERT_EQ(::link(notes.c_str(), lockPath_.c_str()), 0);
    Put(kProfile);
    ASSERT_EQ(::chown(path_.c_str(), profileOwner, profileOwner), 0);
    ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
    EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()))
        << testing::PrintToString(platform::LastProfileWriteOutcome());
    EXPECT_EQ(StateOf(notes), (FileState{kDaemon, kDaemon, S_IFREG | 0666, 1, "daemon's notes"}));
    EXPECT_FALSE(HasAttribute(notes, "system.posix_acl_access"));
    const FileState lock = StateOf(lockPath_);
    EXPECT_EQ(lock.links, 1u);
    EXPECT_EQ(lock.owner, profileOwner);
    EXPECT_EQ(Take(), "[Brontel]\nMServer=b\n");
    ::unlink(notes.c_str());
  }
}

// A process of another user holds an open-file-description lock on the file it made, until released.
bool HoldLockAsNobody(const std::string& path) {
  if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return false;
  const int fd = ::open(path.c_str(), O_RDWR);
  struct flock range {};
  range.l_type = F_WRLCK;
  return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

// Another user puts something at the lock file's name before the first write: a link to nothing, a
// FIFO, a folder, a file of his that he holds locked. Root, and the profile's owner where the folder
// lets him take the name away, replace it and write at once; where it does not (a sticky folder), the
// owner's write fails naming the lock file and its owner. The plant itself is never changed, and the
// write probe tells beforehand which of the two the write will do.
TEST_F(SharedFolder, ALockFileTheWritersWouldNotMakeIsReplacedOrNamed) {
  struct Plant {
    const char* label;
    std::function<void(const std::string&)> make;
  };
  const Plant kPlants[] = {
      {"a link to nothing",
       [](const std::string& at) { ASSERT_EQ(::symlink("/nonexistent", at.c_str()), 0); }},
      {"a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }},
      {"a folder", [](const std::string& at) { ASSERT_EQ(::mkdir(at.c_str(), 0777), 0); }},
      {"a file he holds locked",
       [](const std::string& at) { WriteFileBytes(at, ""), ::chmod(at.c_str(), 0666); }},
  };
  struct Writer {
    const char* label;
    mode_t folderMode;
    bool asRoot;  // else daemon, who owns the profile
    Cause cause;  // kNone: the write goes through
  };
  const Writer kWriters[] = {
      {"root in a sticky folder", 01777, true, Cause::kNone},
      {"the owner in an open folder", 0777, false, Cause::kNone},
      {"the owner in a sticky folder", 01777, false, Cause::kForeignLockFile},
  };
  for (const Writer& writer : kWriters) {
    for (const Plant& plant : kPlants) {
      SCOPED_TRACE(std::string(writer.label) + ", " + plant.label);
      ASSERT_EQ(::chmod(folder_.c_str(), writer.folderMode), 0);
      std::filesystem::remove_all(lockPath_);
      plant.make(lockPath_);
      ASSERT_EQ(::lchown(lockPath_.c_str(), kNobody, kNobody), 0);
      const FileState planted = StateOf(lockPath_);
      std::optional<Holder> holder;
      if (S_ISREG(planted.mode)) {
        const std::string lock = lockPath_;
        holder.emplace([&lock] { return HoldLockAsNobody(lock); });
        ASSERT_TRUE(holder->Holding());
      }
      Put(kProfile);
      ASSERT_EQ(::chown(path_.c_str(), writer.asRoot ? 0 : kDaemon, writer.asRoot ? 0 : kDaemon), 0);
      // The probe foretells it: the lock file the write replaces, or the one it fails on, named.
      const WriterRun probe = writer.asRoot ? Probed(platform::ProbeProfileWrite(path_.c_str()))
                                            : RunAs(kDaemonAlone, {"probe", path_});
      EXPECT_EQ(probe.cause,
                static_cast<int>(writer.cause == Cause::kNone ? Cause::kReplacesLockFile : writer.cause));
      EXPECT_THAT(probe.text, HasSubstr("(.KORVA.INI.lock), owned by nobody (uid 65534)"));
      ProfileOutcome outcome;
      if (writer.asRoot) {
        platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str());
        outcome = platform::LastProfileWriteOutcome();
      } else {
        const WriterRun run = RunAs(kDaemonAlone, {"set", path_, "Brontel", "MServer", "b"});
        outcome.cause = static_cast<Cause>(run.cause);
        if (writer.cause != Cause::kNone) {
          EXPECT_THAT(run.text, HasSubstr("(.KORVA.INI.lock), owned by nobody (uid 65534)"));
        }
      }
      EXPECT_EQ(outcome.cause, writer.cause) << outcome.file;
      if (writer.cause == Cause::kNone) {
        EXPECT_EQ(Take(), "[Brontel]\nMServer=b\n");
        EXPECT_EQ(StateOf(lockPath_).owner, writer.asRoot ? 0 : kDaemon);
        EXPECT_TRUE(Others().empty()) << "the plant's name is gone, the plant itself untouched";
      } else {
        EXPECT_EQ(Take(), kProfile);
        EXPECT_EQ(StateOf(lockPath_), planted);
      }
    }
  }
}

// A folder with entries at the lock file's name is taken away with what it holds where the writer owns
// it and every folder in it; one of another user's is never emptied (what he can write he can swap
// between a look and a removal) and stays, whole, under a temporary name that the writes leave alone
// and that FoldersLeftAside names.
TEST_F(SharedFolder, APlantedFolderWithEntriesGoesOnlyWhereEveryFolderInItIsTheWriters) {
  struct Row {
    const char* label;
    uid_t outer;  // the planted folder's owner
    uid_t inner;  // the owner of a folder in it, which holds a file
    bool asRoot;  // else daemon, who owns the profile
    bool gone;
  };
  const Row kRows[] = {
      {"root's, root writes", 0, 0, true, true},
      {"the profile owner's, he writes", kDaemon, kDaemon, false, true},
      {"nobody's, root writes", kNobody, kNobody, true, false},
      {"root's holding nobody's, root writes", 0, kNobody, true, false},
  };
  ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);  // the owner may take a name away here
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.label);
    for (const std::string& name : Others()) std::filesystem::remove_all(temp_.PathOf(name));
    std::filesystem::remove_all(lockPath_);
    const std::string inner = lockPath_ + "/inner";
    ASSERT_TRUE(std::filesystem::create_directories(inner));
    Put(inner + "/kept", "x");
    ASSERT_EQ(::lchown((inner + "/kept").c_str(), row.inner, row.inner), 0);
    ASSERT_EQ(::lchown(inner.c_str(), row.inner, row.inner), 0);
    ASSERT_EQ(::lchown(lockPath_.c_str(), row.outer, row.outer), 0);
    Put(kProfile);
    ASSERT_EQ(::chown(path_.c_str(), row.asRoot ? 0 : kDaemon, row.asRoot ? 0 : kDaemon), 0);
    if (row.asRoot) {
      EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "b", path_.c_str()));
    } else {
      const WriterRun run = RunAs(kDaemonAlone, {"set", path_, "Brontel", "MServer", "b"});
      EXPECT_EQ(run.exit, 0) << run.text;
    }
    EXPECT_EQ(Take(), "[Brontel]\nMServer=b\n");
    EXPECT_TRUE(S_ISREG(StateOf(lockPath_).mode));
    const std::vector<std::string> left = Others();
    const std::vector<ProfileOutcome> named = platform::FoldersLeftAside(path_.c_str());
    if (row.gone) {
      EXPECT_TRUE(left.empty()) << left.front();
      EXPECT_TRUE(named.empty());
      continue;
    }
    ASSERT_EQ(left.size(), 1U);
    EXPECT_THAT(left.front(), testing::StartsWith(".KORVA.INI.tmp."));
    EXPECT_EQ(named, (std::vector<ProfileOutcome>{{Cause::kFolderLeftAside, 0, row.outer, left.front()}}));
    const FileState kept = StateOf(temp_.PathOf(left.front()) + "/inner/kept");
    EXPECT_EQ(kept.owner, row.inner);
    EXPECT_EQ(kept.bytes, "x");
    // The next write leaves it as it is.
    EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "c", path_.c_str()));
    EXPECT_EQ(Others(), left);
  }
}

// Another user plants folders and links under the temporary names the next processes would have used
// (".KORVA.INI.tmp.<pid>.<n>"): the writer's temporaries are named so that nobody can foresee them, and
// the write goes through, leaving the plants as they are.
TEST_F(SharedFolder, PlantedTemporaryNamesDoNotStopAWrite) {
  ASSERT_EQ(::chmod(folder_.c_str(), 01777), 0);
  Put(kProfile);
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    ::close(go[1]);
    char byte;
    (void)!::read(go[0], &byte, 1);
    ::execl(QL_PROFILE_WRITER, QL_PROFILE_WRITER, "set", path_.c_str(), "Brontel", "MServer", "b", nullptr);
    ::_exit(127);
  }
  ::close(go[0]);
  std::vector<std::string> planted;
  for (int n = 1; n <= 4; ++n) {
    const std::string folder =
        folder_ + "/.KORVA.INI.tmp." + std::to_string(writer) + "." + std::to_string(n);
    const std::string link =
        folder_ + "/.KORVA.INI.tmp." + std::to_string(writer) + "." + std::to_string(n + 4);
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    ASSERT_EQ(::symlink("/nonexistent", link.c_str()), 0);
    ASSERT_EQ(::lchown(folder.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
    planted.push_back(folder);
  }
  ::close(go[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Take(), "[Brontel]\nMServer=b\n");
  for (const std::string& folder : planted) EXPECT_EQ(StateOf(folder).owner, kNobody) << folder;
}

}  // namespace
