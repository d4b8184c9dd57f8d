// qlogin login, credentials and server add --password as a person at a terminal and a script see
// them: the choice made on the terminal, the lines printed, the exit status, the file afterwards (its
// metadata after qlogin set included); and no waiting where there is no terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/password_codes.h"
#include "tests/support/profile_folder.h"
#include "tests/support/pty_session.h"

namespace {

constexpr char kMenu[] = "cancel\r\n> ";

std::function<std::string()> Qlogin(const std::vector<std::string>& args) {
  return [args] {
    std::vector<char*> argv{const_cast<char*>(QL_QLOGIN)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(QL_QLOGIN, argv.data());
    return std::string("exec failed");
  };
}

bool Shows(const TerminalOutcome& outcome, const std::string& text) {
  return outcome.screen.find(text) != std::string::npos;
}

TEST(QloginLogin, ChoiceOnTheTerminal) {
  struct Row {
    const char* label;
    std::vector<std::string> args;
    const char* keys;
    int exitStatus;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {"Enter takes the last listed",
       {"login", "Ledger"},
       "\r",
       0,
       {"result: 1\r\n", "connect: CN_NP:b[6001]\r\n", "username: ub\r\n", "password: ********\r\n"}},
      {"password shown on request",
       {"login", "Ledger", "--show-password"},
       "2\r",
       0,
       {"connect: CN_IPTCP:a[1]\r\n", "password: pa\r\n"}},
      {"a name chosen by typing it, letter case ignored",
       {"login", "Ledger", "--show-password"},
       "a\r",
       0,
       {"connect: CN_IPTCP:a[1]\r\n"}},
      {"a mistyped name erased with Backspace",
       {"login", "Ledger"},
       "Bx\x7f\r",
       0,
       {"> Bx\b \b\r\n", "connect: CN_NP:b[6001]\r\n"}},
      {"junk and a negative number refused, then a number",
       {"login", "Ledger"},
       "PROD\r-1\r1\r",
       0,
       {"No such server", "connect: CN_NP:b[6001]\r\n"}},
      {"cancel", {"login", "Ledger"}, "q\r", 4, {"result: 2\r\n", "connect: \r\n", "cancelled"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    WriteProfile("[Brontel]\r\nMServer.Ledger=A,B\r\n[Servers]\r\nA=TCP:a,1:ua:pa\r\nB=PIPE:b:ub:secret\r\n");
    const TerminalOutcome outcome = RunOnTerminal(Qlogin(row.args), {{kMenu, row.keys}});
    ASSERT_TRUE(outcome.completed) << outcome.screen;
    EXPECT_EQ(outcome.exitStatus, row.exitStatus);
    for (const std::string& line : row.lines)
      EXPECT_TRUE(Shows(outcome, line)) << line << "\n" << outcome.screen;
    EXPECT_FALSE(Shows(outcome, "secret"));
  }
}

// The chosen server is moved last as one replacement of the file: where the file may shrink but not
// be written whole again (a full disk, a quota; here a file-size limit, whose signal is ignored as a
// program that handles its write errors would), it stays byte for byte and the login says so.
TEST(QloginLogin, AChoiceThatCannotBeSavedLosesNoEntry) {
  const std::string before =
      "[Brontel]\r\nMServer.Payroll=ALPHA,BRAVO,CHARLIE\r\n[Servers]\r\nALPHA=TCP:a,1:ua:pa\r\n"
      "BRAVO=PIPE:b:ub:secret\r\nCHARLIE=TCP:c,3:uc:pc\r\n";
  WriteProfile(before);
  const auto limited = [exec = Qlogin({"login", "Payroll"}), limit = before.size() - 1] {
    const struct rlimit size = {limit, limit};
    signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &size) != 0) return std::string("no limit");
    return exec();
  };
  const TerminalOutcome outcome = RunOnTerminal(limited, {{kMenu, "bravo\r"}});
  ASSERT_TRUE(outcome.completed) << outcome.screen;
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.screen;
  EXPECT_TRUE(Shows(outcome, "connect: CN_NP:b[6001]\r\n")) << outcome.screen;
  EXPECT_TRUE(Shows(outcome,
                    "The choice could not be saved in the profile: over this process's file-size limit "
                    "(ulimit -f): File too large"))
      << outcome.screen;
  EXPECT_EQ(ReadProfile(), before);
}

// Runs qlogin without a terminal and gives its exit status.
int RunQlogin(const std::vector<std::string>& args) {
  const ChildOutcome outcome = RunInChild(
      [exec = Qlogin(args)] {
        exec();
        return 127;  // it could not be run
      },
      {.quiet = true});
  return outcome.reported ? outcome.value : outcome.exitStatus;
}

std::string Attribute(const std::string& path, const char* name) {
  std::string value(256, '\0');
  const ssize_t size = getxattr(path.c_str(), name, value.data(), value.size());
  value.resize(size > 0 ? static_cast<size_t>(size) : 0);
  return value;
}

// An access ACL in the kernel's form (version 2, then tag, permissions and id of each entry): the
// owner and the user nobody may read and write, the group and others read.
std::string AccessAcl() {
  struct Entry {
    uint16_t tag;
    uint16_t permissions;
    uint32_t id;
  };
  constexpr uint32_t kNoId = 0xFFFFFFFF;
  const uint32_t version = 2;
  const Entry entries[] = {
      {0x01, 6, kNoId}, {0x02, 6, 65534}, {0x04, 4, kNoId}, {0x10, 6, kNoId}, {0x20, 4, kNoId}};
  std::string acl(reinterpret_cast<const char*>(&version), sizeof version);
  acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
  return acl;
}

// Write access given to a service account by an ACL, and any other attribute of the file, survive the
// rewrite of qlogin set.
TEST(QloginSet, KeepsAclsAndExtendedAttributes) {
  WriteProfile("[Brontel]\r\nMServer=A\r\n");
  const std::string path = ProfileFile();
  const std::string acl = AccessAcl();
  if (setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "the file system here keeps no POSIX ACLs: " << strerror(errno);
  ASSERT_EQ(setxattr(path.c_str(), "user.origin", "ops", 3, 0), 0) << strerror(errno);
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  EXPECT_EQ(RunQlogin({"set", "Brontel", "MServer", "B"}), 0);
  EXPECT_EQ(ReadProfile(), "[Brontel]\r\nMServer=B\r\n");
  EXPECT_EQ(Attribute(path, "system.posix_acl_access"), acl);
  EXPECT_EQ(Attribute(path, "user.origin"), "ops");
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written in place";
  EXPECT_EQ(after.st_mode, before.st_mode);
}

TEST(QloginCredentials, PromptOnTheTerminal) {
  const std::string code = CodeOf("pw");
  const TerminalOutcome ok =
      RunOnTerminal(Qlogin({"credentials", "Sign in"}), {{"Username: ", "alice\r"}, {"Password: ", "pw\r"}});
  ASSERT_TRUE(ok.completed) << ok.screen;
  EXPECT_EQ(ok.exitStatus, 0);
  EXPECT_TRUE(Shows(ok, "username: ALICE\r\ncode: " + code + "\r\n")) << ok.screen;
  const TerminalOutcome cancelled = RunOnTerminal(Qlogin({"credentials"}), {{"Username: ", "\x1b"}});
  ASSERT_TRUE(cancelled.completed) << cancelled.screen;
  EXPECT_EQ(cancelled.exitStatus, 4);
  EXPECT_TRUE(Shows(cancelled, "qlogin: cancelled")) << cancelled.screen;
}

// Backspace takes the character off the screen as well as out of the value, in both fields.
TEST(QloginCredentials, BackspaceShownRight) {
  const std::string code = CodeOf("pw");
  const TerminalOutcome ok = RunOnTerminal(Qlogin({"credentials", "Sign in"}), {{"Username: ",
                                                                                 "ABX\x7f\x08"
                                                                                 "C\r"},
                                                                                {"Password: ", "pwx\x7f\r"}});
  ASSERT_TRUE(ok.completed) << ok.screen;
  EXPECT_EQ(ok.exitStatus, 0);
  EXPECT_TRUE(Shows(ok, "Username: ABX\b \b\b \bC")) << ok.screen;
  EXPECT_FALSE(Shows(ok, "?")) << ok.screen;
  EXPECT_TRUE(Shows(ok, "username: AC\r\ncode: " + code + "\r\n")) << ok.screen;
}

// The password of a new server is asked twice with echo off; it never shows, Backspace takes a
// character out of it, and a cancel or a mismatch writes nothing.
TEST(QloginServerAdd, PasswordAskedOnTheTerminal) {
  constexpr char kBefore[] = "[Servers]\r\nA=TCP:a\r\n";
  const std::vector<std::string> add = {"server", "add", "B",      "--protocol", "TCP",
                                        "--host", "hb",  "--user", "ub",         "--password"};
  struct Row {
    const char* label;
    std::vector<TerminalStep> steps;
    int exitStatus;
    const char* fileAfter;
  };
  const Row rows[] = {
      {"typed twice, a slip erased",
       {{"Password: ", "s3cretX\x7f\r"}, {"Password again: ", "s3cret\r"}},
       0,
       "[Servers]\r\nA=TCP:a\r\nB=TCP:hb:ub:s3cret\r\n"},
      {"the two differ", {{"Password: ", "pwOne\r"}, {"Password again: ", "pwTwo\r"}}, 1, kBefore},
      {"Ctrl-C", {{"Password: ", "s3c\x03"}}, 4, kBefore},
      {"Ctrl-C at the second", {{"Password: ", "s3cret\r"}, {"Password again: ", "\x03"}}, 4, kBefore},
      // Longer than the 15 characters an entry's password holds: refused, not cut (two such passwords
      // that share their first 15 characters are not taken for the same either).
      {"20 characters twice",
       {{"Password: ", "s3cretABCDEFGHIJKLMN\r"}, {"Password again: ", "s3cretABCDEFGHIJKLMN\r"}},
       1,
       kBefore},
      {"the two differ after 15",
       {{"Password: ", "s3cretABCDEFGHIxxxxx\r"}, {"Password again: ", "s3cretABCDEFGHIyyyyy\r"}},
       1,
       kBefore},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    WriteProfile(kBefore);
    const TerminalOutcome outcome = RunOnTerminal(Qlogin(add), row.steps);
    ASSERT_TRUE(outcome.completed) << outcome.screen;
    EXPECT_EQ(outcome.exitStatus, row.exitStatus) << outcome.screen;
    EXPECT_EQ(ReadProfile(), row.fileAfter);
    for (const char* typed : {"s3c", "pwOne", "pwTwo", "*"})
      EXPECT_FALSE(Shows(outcome, typed)) << outcome.screen;
  }
}

// The name is looked up again once the password is typed: a server of that name added meanwhile by
// another writer is kept, and nothing is written over it.
TEST(QloginServerAdd, NameTakenWhileThePasswordIsTypedIsNotWrittenTwice) {
  WriteProfile("[Servers]\r\nA=TCP:a\r\n");
  constexpr char kOtherWriter[] = "[Servers]\r\nA=TCP:a\r\nb=PIPE:other\r\n";
  const TerminalOutcome outcome = RunOnTerminal(
      Qlogin({"server", "add", "B", "--protocol", "TCP", "--host", "hb", "--password"}),
      {{"Password: ", "pw\r", [&] { WriteProfile(kOtherWriter); }}, {"Password again: ", "pw\r"}});
  ASSERT_TRUE(outcome.completed) << outcome.screen;
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_TRUE(Shows(outcome, "[Servers] already has b")) << outcome.screen;
  EXPECT_EQ(ReadProfile(), kOtherWriter);
}

// A password written into a file others can read is pointed out, with the command that fixes it.
TEST(QloginServerAdd, PasswordInAFileOthersCanReadIsPointedOut) {
  for (const mode_t mode : {0600, 0644}) {
    SCOPED_TRACE(mode);
    WriteProfile("[Servers]\r\nA=TCP:a\r\n");
    ASSERT_EQ(chmod(ProfileFile().c_str(), mode), 0);
    const TerminalOutcome outcome =
        RunOnTerminal(Qlogin({"server", "add", "B", "--protocol", "TCP", "--host", "hb", "--password"}),
                      {{"Password: ", "pw\r"}, {"Password again: ", "pw\r"}});
    ASSERT_TRUE(outcome.completed) << outcome.screen;
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(Shows(outcome, "can be read by every user (mode 0644); fix: chmod go-rwx"), mode == 0644)
        << outcome.screen;
  }
}

// A profile that server add --password makes holds a password from its first byte: it is made
// readable by its owner alone, whatever the umask. One without a password is made as any other.
TEST(QloginServerAdd, ProfileMadeForAPasswordIsTheOwnersAlone) {
  const mode_t umaskBefore = umask(022);
  struct Row {
    bool password;
    mode_t mode;
  };
  for (const Row& row : {Row{true, 0600}, Row{false, 0644}}) {
    SCOPED_TRACE(row.password);
    RemoveProfile();
    std::vector<std::string> add = {"server", "add", "B", "--protocol", "TCP", "--host", "hb"};
    std::vector<TerminalStep> steps;
    if (row.password) {
      add.emplace_back("--password");
      steps = {{"Password: ", "pw\r"}, {"Password again: ", "pw\r"}};
    }
    const TerminalOutcome outcome = RunOnTerminal(Qlogin(add), steps);
    ASSERT_TRUE(outcome.completed) << outcome.screen;
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.screen;
    struct stat made;
    ASSERT_EQ(stat(ProfileFile().c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, row.mode);
    EXPECT_EQ(ReadProfile(), row.password ? "[Servers]\r\nB=TCP:hb::pw\r\n" : "[Servers]\r\nB=TCP:hb\r\n");
  }
  umask(umaskBefore);
}

// A service or a pipeline has no terminal: the commands that ask end at once with the no-terminal
// status, writing nothing.
TEST(QloginWithoutTerminal, EndsAtOnce) {
  WriteProfile("[Servers]\r\nA=TCP:a\r\n");
  const std::vector<std::vector<std::string>> commands = {
      {"login", "Ledger"},
      {"credentials", "Ledger"},
      {"server", "add", "B", "--protocol", "TCP", "--host", "h", "--password"},
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command.front());
    // A hang fails after 10 s instead of blocking.
    const ChildOutcome outcome = RunInChild(
        [exec = Qlogin(command)] {
          exec();
          return 127;
        },
        {.ownSession = true, .quiet = true, .limit = std::chrono::seconds(10)});
    ASSERT_FALSE(outcome.timedOut) << "still waiting";
    EXPECT_FALSE(outcome.reported) << "qlogin could not be run";
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitStatus, 5);
    EXPECT_EQ(ReadProfile(), "[Servers]\r\nA=TCP:a\r\n");
  }
}

}  // namespace
