// qlogin login | credentials: the whole GetLoginInfo and InputUsernamePassword, asking on the terminal
// when the profile file does not settle the server. Exit status: OK, cancelled, or no terminal.
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/decision_report.h"
#include "cli/output.h"
#include "cli/password_mask.h"
#include "cli/profile_reasons.h"
#include "cli/signed_file.h"
#include "codec/password_code.h"
#include "connection/login_info.h"
#include "connection/resolve.h"
#include "ui/credentials.h"

namespace {

struct LoginOptions {
  std::string application;
  std::string file;
  bool showPassword = false;
};

// The outcome of a dialog as an exit status; -1 and 0 mean nobody could be asked.
void FinishWithResult(int result) {
  if (result == 1) return;
  if (result == 2) Fail("cancelled", kExitCancelled);
  Fail("no terminal to ask on", kExitNoTerminal);
}

void AddLogin(CLI::App& app) {
  auto options = std::make_shared<LoginOptions>();
  CLI::App* cmd = app.add_subcommand(
      "login", "Run GetLoginInfo for APP: the profile's server, or a choice on the terminal");
  cmd->add_option("APP", options->application, "the application name")->required();
  cmd->add_option(
      "--file", options->file,
      "the file whose signature is returned (the file to sign, not the profile: that is --profile)");
  cmd->add_flag("--show-password", options->showPassword,
                "print the password instead of " + std::string(kPasswordMask));
  cmd->callback([options] {
    if (!options->file.empty()) RequireSignableFile(options->file);
    uint32_t signature = 0;
    char connect[kConnectSize] = "";
    char username[kUsernameSize] = "";
    char password[kPasswordSize] = "";
    const int result = RunGetLoginInfo(nullptr, options->application.c_str(), options->file.c_str(),
                                       &signature, connect, username, password);
    std::cout << "result: " << result << '\n';
    if (!options->file.empty()) std::cout << "signature: " << signature << '\n';
    std::cout << "connect: " << Shown(connect) << "\nusername: " << Shown(username)
              << "\npassword: " << Shown(MaskedPassword(password, options->showPassword)) << '\n';
    NoteProfileFailures();
    FinishWithResult(result);
    if (connect[0] == '\0')
      Fail("the library hands back an empty connect string: the server has no usable entry (qlogin explain " +
           options->application + " says why)");
  });
}

void AddCredentials(CLI::App& app) {
  auto prompt = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand(
      "credentials", "Run InputUsernamePassword: ask for a username and a password on the terminal");
  cmd->add_option("PROMPT", *prompt, "the line shown above the fields");
  cmd->callback([prompt] {
    char username[kUsernameOutSize] = "";
    char code[kPasswordCodeSize] = "";
    const int result = RunInputUsernamePassword(nullptr, prompt->c_str(), username, code);
    if (result == 1) std::cout << "username: " << Shown(username) << "\ncode: " << code << '\n';
    FinishWithResult(result);
  });
}

}  // namespace

void RegisterLoginCommands(CLI::App& app) {
  AddLogin(app);
  AddCredentials(app);
}
