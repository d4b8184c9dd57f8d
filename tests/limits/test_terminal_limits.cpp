// The dialogs' widths on Linux, driven through a pseudo-terminal: GetLoginInfo's buffers on the
// interactive path, the server choice's 119-character application key, and the credentials' 248-character
// username and 255-character prompt, each through the export into sentinel-guarded caller buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "codec/password_code.h"
#include "login_limits.h"
#include "qlogin32.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/password_codes.h"
#include "tests/support/profile_folder.h"
#include "tests/support/pty_session.h"

namespace {

// The end of the server menu; the session types only a return once this text appears.
constexpr char kMenu[] = "cancel\r\n> ";

std::string ChooseFirst(const std::string& application) {
  // The call runs inside the terminal session and returns the same
  // "result|connect|username|password|guards" report as the Win32 test, so both can share the
  // expectation helpers.
  const TerminalOutcome outcome = RunOnTerminal(
      [&application] {
        LoginBuffers out;
        uint32_t signature = 0;
        const int result = GetLoginInfo(nullptr, application.c_str(), nullptr, &signature, out.connect.data(),
                                        out.username.data(), out.password.data());
        return out.Report(result);
      },
      {{kMenu, "\r"}});
  // An unfinished session gives its screen instead, so a failing comparison shows what was last
  // printed.
  return outcome.completed ? outcome.report : "incomplete: " + outcome.screen;
}

}  // namespace

TEST(TerminalLimits, InteractivePathCutsEachTextToTheCallersBuffer) {
  ExpectEachTextCutToItsBuffer(ChooseFirst);
}

TEST(TerminalLimits, ServerChoiceKeysTheApplicationByItsFirst119Characters) {
  ExpectApplicationKeyedByItsFirst119Characters(ChooseFirst);
}

TEST(TerminalLimits, CredentialsKeepAtMost248UsernameCharactersAndA255CharacterPrompt) {
  // Rows k = 0 to 3 give usernames of 247 to 250 and prompts of 254 to 257, one below, at, and
  // past each limit.
  for (size_t k = 0; k < 4; ++k) {
    const size_t nameLength = 247 + k;
    const size_t promptLength = 254 + k;
    SCOPED_TRACE("username " + std::to_string(nameLength) + ", prompt " + std::to_string(promptLength));
    const std::string prompt = Pattern(promptLength, 'p');
    const TerminalOutcome outcome = RunOnTerminal(
        [&prompt] {
          // 256 bytes is more than the 248 kept, so a longer username would show up in the text
          // rather than only in the guards.
          GuardedBuffer username(256);
          GuardedBuffer code(kPasswordCodeSize);
          const int result = InputUsernamePassword(nullptr, prompt.c_str(), username.data(), code.data());
          return std::to_string(result) + "|" + username.Text() + "|" + code.Text() + "|" +
                 (username.GuardsIntact() && code.GuardsIntact() ? "intact" : "overwritten");
        },
        {{"Username: ", Pattern(nameLength, 'a') + "\r"}, {"Password: ", "secret\r"}});
    ASSERT_TRUE(outcome.completed) << outcome.screen;
    // The typed name comes back upper-case, cut to 248 characters.
    std::string upper = Pattern(std::min<size_t>(nameLength, 248), 'a');
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    EXPECT_EQ(outcome.report, "1|" + upper + "|" + CodeOf("secret") + "|intact");
    // The prompt must appear cut to 255 characters and followed directly by a line end, so a
    // longer printed prompt fails the search.
    EXPECT_NE(outcome.screen.find(prompt.substr(0, 255) + "\r\n"), std::string::npos);
  }
}
