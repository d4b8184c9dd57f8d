// The dialogs on Linux, through a pseudo-terminal: the server choice offers the dialog's list in the
// dialog's order and does what its buttons do; the credentials prompt hides the password. Keys are
// typed only once the terminal shows what a person would wait for.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "base/text_copy.h"
#include "connection/login_info.h"
#include "connection/resolve.h"
#include "state/module_state.h"
#include "tests/support/child_process.h"
#include "tests/support/password_codes.h"
#include "tests/support/profile_folder.h"
#include "tests/support/pty_session.h"
#include "ui/credentials.h"
#include "ui/dialogs.h"

namespace {

// Entries in file order A, B, C, with B carrying a comment after ';'. The offered list is
// reversed, so C is item 1, B item 2 and A item 3. B's expected display text also carries a port
// that its entry does not write.
constexpr char kServers[] =
    "[Servers]\r\nA=TCP:hosta,1972:usera:pwa\r\nB=PIPE:hostb:userb:secret ; spare\r\nC=VXD:hostc\r\n";
// The tail of the chooser's prompt as the screen shows it. Waiting for it means keys are typed
// only once the chooser is reading.
constexpr char kMenu[] = "cancel\r\n> ";
// ESC with nothing after it within ReadKey's 50 ms wait counts as a cancel key, not as the start
// of a key sequence.
constexpr char kEscape[] = "\x1b";

// The server dialog for application in the child: result, exchange buffer and comment buffer.
std::string ServerChoiceReport(const char* application) {
  // The dialog takes the application name from the exchange buffer. The report joins result,
  // exchange buffer and comment buffer with '|', for example "1|VXD:hostc|".
  CopyText(g_module.exchange, application);
  const int result = RunServerDialog(nullptr);
  return std::to_string(result) + "|" + g_module.exchange + "|" + g_module.comment;
}

// "Ledger" has no "MServer." key in these profiles, so the list offered is every server of
// "Servers", reversed.
TerminalOutcome ChooseServer(const std::vector<TerminalStep>& steps) {
  return RunOnTerminal([] { return ServerChoiceReport("Ledger"); }, steps);
}

TEST(TerminalServerChoice, OffersTheDialogsListWithMaskedPasswords) {
  WriteProfile(kServers);
  const TerminalOutcome outcome = ChooseServer({{kMenu, "\r"}});
  ASSERT_TRUE(outcome.completed) << outcome.screen;
  // Positions in the screen text: a missing line gives npos, the largest value.
  const size_t c = outcome.screen.find("  1  C    VXD:hostc");
  const size_t b = outcome.screen.find("  2  B    PIPE:hostb,6001:userb:******   ; spare");
  const size_t a = outcome.screen.find("  3  A    TCP:hosta,1972:usera:***");
  // With c and a checked against npos, c < b < a proves that all three lines were shown, and in
  // this order.
  EXPECT_NE(c, std::string::npos);
  EXPECT_LT(c, b);
  EXPECT_LT(b, a);
  EXPECT_NE(a, std::string::npos);
  // B's password appears masked, so its plain text must not appear anywhere on the screen.
  EXPECT_EQ(outcome.screen.find("secret"), std::string::npos);
  EXPECT_NE(outcome.screen.find("Application: Ledger"), std::string::npos);
}

TEST(TerminalServerChoice, KeysAndTheirOutcome) {
  struct Row {
    const char* label;
    std::vector<TerminalStep> steps;
    const char* report;
    // Choosing a server moves its key last in "Servers", so most rows expect a rewritten file. A
    // row whose choice is already last expects the file unchanged.
    const char* fileAfter;  // null: unchanged
  };
  // In "3\1772" the 3 is erased, so item 2, B, is chosen. Nine is beyond three items and is
  // refused. "PROD" is no name, and "-1" is neither digits only nor a name. Ctrl-C cancels the
  // whole line even after a digit. An arrow's "\x1b[B" is skipped, so the Enter alone takes the
  // first item. On OK the exchange buffer holds B's plain entry, password included, and the
  // comment buffer holds the trimmed "spare".
  const Row rows[] = {
      {"Enter takes the first", {{kMenu, "\r"}}, "1|VXD:hostc|", nullptr},  // C is already last
      {"a number takes that server and moves it last",
       {{kMenu, "2\r"}},
       "1|PIPE:hostb:userb:secret|spare",
       "[Servers]\r\nA=TCP:hosta,1972:usera:pwa\r\nC=VXD:hostc\r\nB=PIPE:hostb:userb:secret ; spare\r\n"},
      {"a number out of range asks again",
       {{kMenu, "9\r"}, {"No such server.", "3\r"}},
       "1|TCP:hosta,1972:usera:pwa|",
       "[Servers]\r\nB=PIPE:hostb:userb:secret ; spare\r\nC=VXD:hostc\r\nA=TCP:hosta,1972:usera:pwa\r\n"},
      {"erased digits do not count",
       {{kMenu, "3\1772\r"}},  // 3, Delete (octal 177), 2, Enter
       "1|PIPE:hostb:userb:secret|spare",
       "[Servers]\r\nA=TCP:hosta,1972:usera:pwa\r\nC=VXD:hostc\r\nB=PIPE:hostb:userb:secret ; spare\r\n"},
      {"q cancels", {{kMenu, "q\r"}}, "2||", nullptr},
      {"a server's name, letter case ignored",
       {{kMenu, "b\r"}},
       "1|PIPE:hostb:userb:secret|spare",
       "[Servers]\r\nA=TCP:hosta,1972:usera:pwa\r\nC=VXD:hostc\r\nB=PIPE:hostb:userb:secret ; spare\r\n"},
      {"junk and a signed number ask again",
       {{kMenu, "PROD\r"}, {"No such server.", "-1\r"}, {"No such server.", "3\r"}},
       "1|TCP:hosta,1972:usera:pwa|",
       "[Servers]\r\nB=PIPE:hostb:userb:secret ; spare\r\nC=VXD:hostc\r\nA=TCP:hosta,1972:usera:pwa\r\n"},
      {"Escape cancels", {{kMenu, kEscape}}, "2||", nullptr},
      {"Ctrl-C cancels", {{kMenu, "1\x03"}}, "2||", nullptr},
      {"an arrow key is no Escape", {{kMenu, "\x1b[B\r"}}, "1|VXD:hostc|", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // Written again for each row, because an earlier row's choice reorders the keys.
    WriteProfile(kServers);
    const TerminalOutcome outcome = ChooseServer(row.steps);
    ASSERT_TRUE(outcome.completed) << outcome.screen;
    EXPECT_EQ(outcome.report, row.report);
    EXPECT_EQ(ReadProfile(), row.fileAfter != nullptr ? row.fileAfter : kServers);
  }
}

// With no "Servers" section the list is empty. Enter alone then picks index -1, an OK with an
// empty entry and no profile write.
TEST(TerminalServerChoice, NothingOfferedOkGivesTheEmptyEntry) {
  WriteProfile("[Brontel]\r\nTimeout=5\r\n");
  const TerminalOutcome outcome = ChooseServer({{kMenu, "\r"}});
  ASSERT_TRUE(outcome.completed) << outcome.screen;
  EXPECT_NE(outcome.screen.find("(no servers)"), std::string::npos);
  EXPECT_EQ(outcome.report, "1||");
  EXPECT_EQ(ReadProfile(), "[Brontel]\r\nTimeout=5\r\n");
}

TEST(TerminalServerChoice, ControlCharactersOfAnEntryCannotSteerTheTerminal) {
  // The entry holds ESC and BEL bytes. Write shows each as '?', so the clear-screen sequence never
  // reaches the terminal intact.
  WriteProfile("[Servers]\r\nE=TCP:h\x1b[2J\x07:u\r\n");
  const TerminalOutcome outcome = ChooseServer({{kMenu, "q\r"}});
  ASSERT_TRUE(outcome.completed) << outcome.screen;
  EXPECT_NE(outcome.screen.find("TCP:h?[2J?"), std::string::npos);
  EXPECT_EQ(outcome.screen.find("\x1b[2J"), std::string::npos);
}

// On OK the exchange buffer holds the username, its NUL and then the password code, so the code is
// read from just past the username's NUL. On Cancel the buffer keeps the prompt and the third
// field stays empty.
std::string CredentialsReport(const char* prompt) {
  CopyText(g_module.exchange, prompt);
  const int result = RunCredentialsDialog(nullptr);
  const std::string username = g_module.exchange;
  return std::to_string(result) + "|" + username + "|" +
         (result == 1 ? g_module.exchange + username.size() + 1 : "");
}

TEST(TerminalCredentials, KeysAndTheirOutcome) {
  // 300 characters is more than kCredentialsUsernameMax (248). The field stops taking keys there,
  // ringing the bell, and the kept characters are upper case.
  const std::string longName(300, 'n');
  struct Row {
    const char* label;
    std::vector<TerminalStep> steps;
    std::string report;
  };
  // In " bobx\x7f " the Delete erases the x while the blanks stay, giving " BOB ". A cancel at
  // either field returns 2 with the prompt still in the exchange buffer.
  const Row rows[] = {
      {"username upper case, password encoded as typed",
       {{"Username: ", "alice\r"}, {"Password: ", "MiXeD\r"}},
       "1|ALICE|" + CodeOf("MiXeD")},
      {"both empty", {{"Username: ", "\r"}, {"Password: ", "\r"}}, "1||" + CodeOf("")},
      {"blanks stay, erase works",
       {{"Username: ", " bobx\x7f \r"}, {"Password: ", "pw\r"}},
       "1| BOB |" + CodeOf("pw")},
      {"username cut to what the exchange buffer holds",
       {{"Username: ", longName + "\r"}, {"Password: ", "p\r"}},
       "1|" + std::string(kCredentialsUsernameMax, 'N') + "|" + CodeOf("p")},
      {"Escape at the username keeps the prompt", {{"Username: ", kEscape}}, "2|Sign in|"},
      {"Ctrl-C at the password keeps the prompt",
       {{"Username: ", "al\r"}, {"Password: ", "se\x03"}},
       "2|Sign in|"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // The credentials dialog reads no profile, so no file is written first.
    const TerminalOutcome outcome = RunOnTerminal([] { return CredentialsReport("Sign in"); }, row.steps);
    ASSERT_TRUE(outcome.completed) << outcome.screen;
    EXPECT_EQ(outcome.report, row.report);
    EXPECT_NE(outcome.screen.find("Sign in"), std::string::npos);
  }
}

TEST(TerminalCredentials, PasswordIsNeverEchoed) {
  const TerminalOutcome outcome = RunOnTerminal([] { return CredentialsReport("Sign in"); },
                                                {{"Username: ", "alice\r"}, {"Password: ", "TopSecret\r"}});
  ASSERT_TRUE(outcome.completed) << outcome.screen;
  EXPECT_NE(outcome.screen.find("ALICE"), std::string::npos);
  // Checked in both cases, since the username field shows its text upper-cased and a hidden field
  // shows nothing at all.
  EXPECT_EQ(outcome.screen.find("TopSecret"), std::string::npos);
  EXPECT_EQ(outcome.screen.find("TOPSECRET"), std::string::npos);
}

// A background job may not take the terminal (it would be stopped): it is answered like no terminal.
TEST(TerminalCredentials, BackgroundJobIsNotAsked) {
  // The inner child's own process group is not the terminal's foreground group. TerminalSession
  // then opens nothing, and the dialog returns -1 without writing a prompt. No steps are given
  // because nothing should be asked.
  const TerminalOutcome outcome = RunOnTerminal(
      [] {
        // A process of its own group: the terminal's session leader cannot leave its group itself.
        const ChildOutcome job =
            RunInChildReporting([] { return CredentialsReport("Sign in"); }, {.ownGroup = true});
        // A child that ends without reporting shows up as a report mismatch, not as a hang.
        return job.reported ? job.report : std::string("no report");
      },
      {});
  ASSERT_TRUE(outcome.completed) << outcome.screen;
  // -1 and the prompt still in the exchange buffer: the dialog never ran.
  EXPECT_EQ(outcome.report, "-1|Sign in|");
  EXPECT_EQ(outcome.screen.find("Username"), std::string::npos);
}

// The whole GetLoginInfo with the choice made on the terminal.
TEST(TerminalGetLoginInfo, ConnectStringOfTheChosenEntry) {
  struct Row {
    const char* label;
    const char* application;
    const char* keys;
    const char* report;
  };
  // Each "MServer." value names one server with a trailing ',', which adds no empty name, so Enter
  // takes that server. VXD maps to a fixed connect string whatever its host. "db1," keeps an empty
  // port in the brackets. An unknown protocol gives its own text in upper case, and Cancel empties
  // all three outputs.
  const Row rows[] = {
      {"VXD: CN_VXD:VBXSERVER whatever the host", "Vxd", "\r", "1|CN_VXD:VBXSERVER||"},
      {"TCP with ',' and no port keeps it empty", "Tcp", "\r", "1|CN_IPTCP:db1[]|u1|p1"},
      {"unknown protocol: its upper-case text", "Odd", "\r", "1|XYZ|u2|p2"},
      {"Cancel: three empty texts", "Tcp", "q\r", "2|||"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    WriteProfile(
        "[Brontel]\r\nMServer.Vxd=V,\r\nMServer.Tcp=T,\r\nMServer.Odd=O,\r\n"
        "[Servers]\r\nV=VXD:hostv\r\nT=TCP:db1,:u1:p1\r\nO=xyz:h:u2:p2\r\n");
    // Copied out so the lambda captures the pointer by value.
    const char* application = row.application;
    const TerminalOutcome outcome = RunOnTerminal(
        [application] {
          uint32_t signature = 0;
          // Prefilled with "old" so the report shows that every output is overwritten, even on
          // Cancel.
          char connect[kConnectSize] = "old";
          char username[kUsernameSize] = "old";
          char password[kPasswordSize] = "old";
          const int result = RunGetLoginInfo(nullptr, application, ProfileFile().c_str(), &signature, connect,
                                             username, password);
          return std::to_string(result) + "|" + connect + "|" + username + "|" + password;
        },
        {{kMenu, row.keys}});
    ASSERT_TRUE(outcome.completed) << outcome.screen;
    EXPECT_EQ(outcome.report, row.report);
  }
}

}  // namespace
