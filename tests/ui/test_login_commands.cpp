// qlogin login, credentials and server add --password as a person at a terminal and a script see
// them: the choice made on the terminal, the lines printed, the exit status, the file afterwards; and
// no waiting where there is no terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "codec/password_code.h"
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
       {"result: 1\r\n", "connect: CN_NP:b[6001]\r\n", "username: ub\r\n", "password: ******\r\n"}},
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

TEST(QloginCredentials, PromptOnTheTerminal) {
  char code[kPasswordCodeSize];
  EncodePassword("pw", code);
  const TerminalOutcome ok =
      RunOnTerminal(Qlogin({"credentials", "Sign in"}), {{"Username: ", "alice\r"}, {"Password: ", "pw\r"}});
  ASSERT_TRUE(ok.completed) << ok.screen;
  EXPECT_EQ(ok.exitStatus, 0);
  EXPECT_TRUE(Shows(ok, "username: ALICE\r\ncode: " + std::string(code) + "\r\n")) << ok.screen;
  const TerminalOutcome cancelled = RunOnTerminal(Qlogin({"credentials"}), {{"Username: ", "\x1b"}});
  ASSERT_TRUE(cancelled.completed) << cancelled.screen;
  EXPECT_EQ(cancelled.exitStatus, 4);
  EXPECT_TRUE(Shows(cancelled, "qlogin: cancelled")) << cancelled.screen;
}

// Backspace takes the character off the screen as well as out of the value, in both fields.
TEST(QloginCredentials, BackspaceShownRight) {
  char code[kPasswordCodeSize];
  EncodePassword("pw", code);
  const TerminalOutcome ok = RunOnTerminal(Qlogin({"credentials", "Sign in"}), {{"Username: ",
                                                                                 "ABX\x7f\x08"
                                                                                 "C\r"},
                                                                                {"Password: ", "pwx\x7f\r"}});
  ASSERT_TRUE(ok.completed) << ok.screen;
  EXPECT_EQ(ok.exitStatus, 0);
  EXPECT_TRUE(Shows(ok, "Username: ABX\b \b\b \bC")) << ok.screen;
  EXPECT_FALSE(Shows(ok, "?")) << ok.screen;
  EXPECT_TRUE(Shows(ok, "username: AC\r\ncode: " + std::string(code) + "\r\n")) << ok.screen;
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
    const pid_t child = fork();
    if (child == 0) {
      setsid();
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      Qlogin(command)();
      _exit(127);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 200 && ended == 0; ++i) {  // a hang fails after 10 s instead of blocking
      ended = waitpid(child, &status, WNOHANG);
      if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (ended == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      FAIL() << "still waiting";
    }
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 5);
    EXPECT_EQ(ReadProfile(), "[Servers]\r\nA=TCP:a\r\n");
  }
}

}  // namespace
