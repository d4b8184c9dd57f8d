// GetLoginInfo's 52, 64 and 16-byte caller buffers on the automatic path: connect strings of 50 to 53
// characters, usernames of 62 to 65 and passwords of 14 to 17, each cut to its buffer, nothing past it.
#include <gtest/gtest.h>

#include <string>

#include "login_limits.h"
#include "qlogin32.h"
#include "tests/support/profile_folder.h"

TEST(LoginLimits, AutomaticPathCutsEachTextToTheCallersBuffer) {
  const LoginRow rows[] = {EdgeRow(0), EdgeRow(1), EdgeRow(2), EdgeRow(3), FarRow()};
  for (const LoginRow& row : rows) {
    SCOPED_TRACE(row.label);
    WriteProfile("[Brontel]\r\nMServer=S\r\n[Servers]\r\nS=" + row.Entry() + "\r\n");
    LoginBuffers out;
    uint32_t signature = 7;
    const int result = GetLoginInfo(nullptr, "App", nullptr, &signature, out.connect.data(),
                                    out.username.data(), out.password.data());
    EXPECT_EQ(out.Report(result), ExpectedReport(row));
    EXPECT_EQ(row.FullConnect().size() >= kConnectOut, row.Connect() != row.FullConnect());
  }
}
