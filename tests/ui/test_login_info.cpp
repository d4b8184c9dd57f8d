// GetLoginInfo's logic: the outputs when the profile file settles the server, with or without a
// connect string, and when no dialog can start. The dialog path itself runs by keystrokes (Wine) and through
// a pseudo-terminal (Linux).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "connection/login_info.h"
#include "connection/resolve.h"
#include "detached.h"
#include "tests/support/login_buffers.h"
#include "tests/support/profile_folder.h"

namespace {

// GetLoginInfo for the application Ledger into the caller's outputs.
int RunForLedger(LoginBuffers* out) {
  return RunGetLoginInfo(nullptr, "Ledger", ProfileFile().c_str(), &out->signature, out->connect.data(),
                         out->username.data(), out->password.data());
}

TEST(RunGetLoginInfo, SettledByTheProfileWithoutDialog) {
  struct Row {
    const char* label;
    const char* servers;
    const char* connect;
    const char* username;
    const char* password;
  };
  const Row rows[] = {
      {"TCP entry", "P=TCP:db1,1972:dbuser:pw", "CN_IPTCP:db1[1972]", "dbuser", "pw"},
      {"VXD entry keeps its host automatically", "P=VXD:hostv", "CN_VXD:hostv", "", ""},
      {"TCP with ',' and no port gets 6001 automatically", "P=TCP:db1,", "CN_IPTCP:db1[6001]", "", ""},
      // Resolved without a connect string: the caller gets the empty text, never its old bytes.
      {"unknown protocol", "P=xyz:h:u:p", "", "u", "p"},
      {"server without entry", "Other=TCP:x", "", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    WriteProfile(std::string("[Brontel]\r\nMServer=P\r\n[Servers]\r\n") + row.servers + "\r\n");
    LoginBuffers out;
    EXPECT_EQ(RunForLedger(&out), 1);
    EXPECT_EQ(out.connect.Text(), row.connect);
    EXPECT_EQ(out.username.Text(), row.username);
    EXPECT_EQ(out.password.Text(), row.password);
    EXPECT_NE(out.signature, kSignatureUnset);
    EXPECT_TRUE(out.GuardsIntact());
  }
}

TEST(RunGetLoginInfo, NullArgumentsAreSafe) {
  WriteProfile("[Brontel]\r\nMServer=P\r\n[Servers]\r\nP=TCP:db1,1972:dbuser:pw\r\n");
  EXPECT_EQ(RunGetLoginInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
}

// Without a dialog to show, the call ends like Cancel, with the dialog service's failure value.
TEST(RunGetLoginInfo, DialogThatCannotStartGivesEmptyTexts) {
  WriteProfile("[Servers]\r\nP=TCP:db1,1972:dbuser:pw\r\n");
  const int result = RunDetached([] {
    LoginBuffers out;
    const int dialog = RunForLedger(&out);
    const bool empty =
        out.connect.Text().empty() && out.username.Text().empty() && out.password.Text().empty();
    // No "Brontel" key: the signature is left as the caller had it.
    return empty && out.signature == kSignatureUnset && out.GuardsIntact() ? dialog : 100;
  });
  EXPECT_EQ(result, -1);
}

}  // namespace
