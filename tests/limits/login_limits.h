// Rows shared by the GetLoginInfo limit tests: entries whose connect string, username and password
// come out at the caller's buffer sizes minus one, the sizes, one more and far beyond.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>

#include "tests/support/guarded_buffer.h"
#include "tests/support/login_buffers.h"
#include "tests/support/profile_folder.h"

struct LoginRow {
  std::string label;
  std::string host;
  std::string port;
  std::string username;
  std::string password;

  std::string Entry() const { return "TCP:" + host + "," + port + ":" + username + ":" + password; }
  // The connect string before any cut: the entry's fields are already cut to their widths.
  std::string FullConnect() const {
    return "CN_IPTCP:" + host.substr(0, 31) + "[" + port.substr(0, 15) + "]";
  }
  std::string Connect() const { return FullConnect().substr(0, kConnectOut - 1); }
  std::string Username() const { return username.substr(0, kUsernameOut - 1); }
  std::string Password() const { return password.substr(0, kPasswordOut - 1); }
};

// Row k puts each text at its buffer's size minus two plus k: 50..53, 62..65, 14..17 characters.
inline LoginRow EdgeRow(size_t k) {
  const std::string host = Pattern(31, 'h');
  const std::string port = std::string(8 + k, '7');  // "CN_IPTCP:" 31 "[" port "]" is 42 + port
  return {"connect " + std::to_string(50 + k) + ", username " + std::to_string(62 + k) + ", password " +
              std::to_string(14 + k),
          host, port, Pattern(62 + k, 'u'), Pattern(14 + k, 'p')};
}

inline LoginRow FarRow() {
  return {"far beyond", Pattern(60, 'h'), std::string(40, '9'), Pattern(90, 'u'), Pattern(40, 'p')};
}

inline std::string ExpectedReport(const LoginRow& row) {
  return "1|" + row.Connect() + "|" + row.Username() + "|" + row.Password() + "|intact";
}

// GetLoginInfo on its interactive path, whichever dialog the platform shows: runs the export for an
// application with the first offered server chosen, and gives the result and buffers as a report.
using ChooseFirstServer = std::function<std::string(const std::string& application)>;

// A list of servers settles nothing: the choice is offered, its last name first, and each text of the
// chosen entry comes out cut to its caller's buffer.
inline void ExpectEachTextCutToItsBuffer(const ChooseFirstServer& chooseFirst) {
  const LoginRow rows[] = {EdgeRow(0), EdgeRow(1), EdgeRow(2), EdgeRow(3), FarRow()};
  for (const LoginRow& row : rows) {
    SCOPED_TRACE(row.label);
    WriteProfile("[Brontel]\r\nMServer.App=X,S\r\n[Servers]\r\nX=TCP:x:y\r\nS=" + row.Entry() + "\r\n");
    EXPECT_EQ(chooseFirst("App"), ExpectedReport(row));
  }
}

// The application's key is looked up by the first 119 characters of its name.
inline void ExpectApplicationKeyedByItsFirst119Characters(const ChooseFirstServer& chooseFirst) {
  for (size_t length : {118, 119, 120, 121, 251}) {
    SCOPED_TRACE("application name of " + std::to_string(length) + " characters");
    const std::string name = Pattern(length);
    // Only the 119-character key lists Y; a choice that looked up another key would offer every
    // server, Z first.
    WriteProfile("[Brontel]\r\nMServer." + name.substr(0, std::min<size_t>(length, 119)) +
                 "=X,Y\r\n[Servers]\r\nY=TCP:hy:uy\r\nX=TCP:hx:ux\r\nZ=TCP:hz:uz\r\n");
    EXPECT_EQ(chooseFirst(name), "1|CN_IPTCP:hy[6001]|uy||intact");
  }
}
