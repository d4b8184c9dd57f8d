// Rows shared by the GetLoginInfo limit tests: entries whose connect string, username and password
// come out at the caller's buffer sizes minus one, the sizes, one more and far beyond.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>

#include "tests/support/guarded_buffer.h"
#include "tests/support/login_buffers.h"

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
