// What the credentials dialog's OK leaves in the exchange buffer, and what the export hands back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "codec/password_code.h"
#include "detached.h"
#include "state/module_state.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/password_codes.h"
#include "ui/credentials.h"

namespace {

constexpr char kSentinel = GuardedBuffer::kSentinel;  // fills the module's buffers to show them untouched

// The exchange buffer's username and code as the export reads them back.
std::string StoredUsername() { return std::string(g_module.exchange); }
// The code is read from one past the username's NUL, so this assumes the layout username, NUL,
// code, NUL; with an empty username the code starts at exchange[1].
std::string StoredCode() { return std::string(g_module.exchange + std::strlen(g_module.exchange) + 1); }

// keptLength is how much of the username must survive. Up to kCredentialsUsernameMax characters
// are kept whole, and one more or 1000 more are cut to that limit, while the full code must still
// follow.
TEST(StoreCredentials, UsernameNulCodeNulWithinTheExchangeBuffer) {
  struct Row {
    const char* label;
    size_t usernameLength;
    size_t keptLength;
  };
  const Row rows[] = {
      {"empty username", 0, 0},
      {"just below the limit", kCredentialsUsernameMax - 1, kCredentialsUsernameMax - 1},
      {"at the limit: the buffer is exactly full", kCredentialsUsernameMax, kCredentialsUsernameMax},
      {"just above the limit is cut", kCredentialsUsernameMax + 1, kCredentialsUsernameMax},
      {"far above the limit is cut", 1000, kCredentialsUsernameMax},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // Both buffers are refilled for each row so that one row's output cannot pass for the next
    // row's. The final check on comment then shows that no username length makes StoreCredentials
    // write into comment.
    std::memset(g_module.exchange, kSentinel, sizeof g_module.exchange);
    std::memset(g_module.comment, kSentinel, sizeof g_module.comment);
    const std::string username(row.usernameLength, 'U');
    char password[kPlainPasswordSize] = "Secret";
    StoreCredentials(username.c_str(), password, sizeof password);
    EXPECT_EQ(StoredUsername(), username.substr(0, row.keptLength));
    EXPECT_EQ(StoredCode(), CodeOf("Secret"));
    EXPECT_EQ(std::string(g_module.comment, sizeof g_module.comment),
              std::string(sizeof g_module.comment, kSentinel));
  }
}

// The 'x' fill past "MiXeD" and its NUL lets the last check show that every byte of the buffer is
// zeroed, not only the text. Comparing with the upper-case code shows the password's case reaches
// the code.
TEST(StoreCredentials, PlainPasswordIsWipedAndCaseKept) {
  char password[kPlainPasswordSize];
  std::memset(password, 'x', sizeof password);
  std::memcpy(password, "MiXeD", 6);
  StoreCredentials("USER", password, sizeof password);
  EXPECT_EQ(StoredCode(), CodeOf("MiXeD"));
  EXPECT_NE(StoredCode(), CodeOf("MIXED"));
  EXPECT_EQ(std::string(password, sizeof password), std::string(sizeof password, '\0'));
}

// With no dialog to show (no terminal, no template), the result is the failure and the caller's
// buffers stay as they were.
TEST(RunInputUsernamePassword, FailedDialogLeavesTheBuffersAndKeepsThePrompt) {
  // RunDetached hands back the body's value as it is. -1 is the failed dialog's value, 100 marks a
  // written output buffer or a lost prompt, and 1000 plus a signal marks a crash in the child.
  const int result = RunDetached([] {
    GuardedBuffer username(kUsernameOutSize);
    GuardedBuffer code(kPasswordCodeSize);
    const int dialog = RunInputUsernamePassword(nullptr, "Sign in", username.data(), code.data());
    const bool untouched = username.Untouched() && code.Untouched();
    return untouched && std::string(g_module.exchange) == "Sign in" ? dialog : 100;
  });
  EXPECT_EQ(result, -1);
}

// A 400-character prompt must leave exactly its first kPromptMax characters in exchange, with
// comment still all sentinel. The body returns 0 only when both hold.
TEST(RunInputUsernamePassword, LongPromptIsCutToTheExchangeBuffer) {
  const int result = RunDetached([] {
    std::memset(g_module.comment, kSentinel, sizeof g_module.comment);
    const std::string prompt(400, 'p');
    RunInputUsernamePassword(nullptr, prompt.c_str(), nullptr, nullptr);
    const bool cut = std::string(g_module.exchange) == prompt.substr(0, kPromptMax);
    const bool comment = std::string(g_module.comment, sizeof g_module.comment) ==
                         std::string(sizeof g_module.comment, kSentinel);
    return cut && comment ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
}

}  // namespace
