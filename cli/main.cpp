// qlogin: the command-line tool for admins and scripts, on top of the same library code.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "qlogin32_version.h"

namespace {

constexpr char kDescription[] =
    "qlogin: resolve connections, read and edit the profile file KORVA.INI, encode texts and sign files.\n"
    "The profile file is $KORVAINI/KORVA.INI when KORVAINI is set, else /etc/KORVA.INI.";

// The names of app's commands, for the message about one it does not know.
std::string CommandNames(const CLI::App& app) {
  std::string names;
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    names += (names.empty() ? "" : ", ") + sub->get_name();
  return names;
}

bool IsCommand(const CLI::App& app, const std::string& word) {
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    if (sub->check_name(word)) return true;
  return false;
}

// A usage error: what is wrong and where to read more, and the usage status.
int UsageError(const std::string& message) {
  std::cout.flush();
  std::cerr << "qlogin: " << message << "\nRun 'qlogin --help' for the commands and their options.\n";
  return kExitUsage;
}

int Run(int argc, char** argv) {
  CLI::App app{kDescription, "qlogin"};
  app.set_version_flag("--version", "qlogin " QL_VERSION_TEXT, "Print the version and exit");
  app.require_subcommand(1);
  app.footer(kExitStatusHelp);
  RegisterCodecCommands(app);
  RegisterProfileCommands(app);
  RegisterAdminCommands(app);
  RegisterCheckCommand(app);
  RegisterServerCommands(app);
  RegisterLoginCommands(app);
  if (argc < 2) return UsageError("a command is required: " + CommandNames(app));
  const std::string first = argv[1];
  if (first.empty() || (first[0] != '-' && !IsCommand(app, first)))
    return UsageError("unknown command '" + first + "'; the commands are " + CommandNames(app));
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help
  } catch (const CLI::RuntimeError& e) {
    return e.get_exit_code();  // a command's own outcome; its message is out already
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what());
  }
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  // Out of memory, or a stream failure in a command: a message and a failure status, not an abort.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qlogin: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "qlogin: unexpected failure\n");
  }
  return kExitFailure;
}
