// qlogin: the command-line tool for admins and scripts, on top of the same library code.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/output.h"
#include "qlogin32_version.h"

namespace {

constexpr char kDescription[] =
    "qlogin: resolve connections, read and edit the profile file KORVA.INI, encode texts and sign files.\n"
    "The profile file is $KORVAINI/KORVA.INI when KORVAINI is set, else /etc/KORVA.INI.";

std::vector<const CLI::App*> Commands(const CLI::App& app) {
  std::vector<const CLI::App*> commands;
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    commands.push_back(sub);
  return commands;
}

// The names of app's commands, for the message about one it does not know.
std::string CommandNames(const CLI::App& app) {
  std::string names;
  for (const CLI::App* sub : Commands(app)) names += (names.empty() ? "" : ", ") + sub->get_name();
  return names;
}

const CLI::App* FindCommand(const CLI::App& app, const std::string& word) {
  for (const CLI::App* sub : Commands(app))
    if (sub->check_name(word)) return sub;
  return nullptr;
}

// A word where a command is expected that names none, or an option there that app does not have; ""
// when the words name commands (or a command's options follow). A command with commands of its own
// (server) is looked into.
std::string UnknownCommand(const CLI::App& app, int argc, char** argv, int at, const std::string& prefix) {
  if (at >= argc) return Commands(app).empty() ? "" : prefix + "a command is required: " + CommandNames(app);
  const std::string word = argv[at];
  if (!word.empty() && word[0] == '-') {
    if (Commands(app).empty() || app.get_option_no_throw(word.substr(0, word.find('='))) != nullptr)
      return "";
    return prefix + "unknown option '" + word + "'; a command is required: " + CommandNames(app);
  }
  const CLI::App* command = FindCommand(app, word);
  if (command == nullptr)
    return prefix + "unknown command '" + word + "'; the commands are " + CommandNames(app);
  if (Commands(*command).empty()) return "";
  return UnknownCommand(*command, argc, argv, at + 1, prefix + word + ": ");
}

// A usage error: what is wrong and where to read more, and the usage status.
int UsageError(const std::string& message) {
  std::cout.flush();
  std::cerr << "qlogin: " << Shown(message) << "\nRun 'qlogin --help' for the commands and their options.\n";
  return kExitUsage;
}

int Run(int argc, char** argv) {
  CLI::App app{kDescription, "qlogin"};
  // The library's code is compiled into the tool, so its version is the tool's own.
  app.set_version_flag("--version",
                       "qlogin " QL_VERSION_TEXT "\nqlogin32 library " QL_VERSION_TEXT " (built in)",
                       "Print the versions of qlogin and of the library it holds, and exit");
  app.require_subcommand(1);
  app.footer(kExitStatusHelp);
  RegisterCodecCommands(app);
  RegisterProfileCommands(app);
  RegisterAdminCommands(app);
  RegisterCheckCommand(app);
  RegisterServerCommands(app);
  RegisterLoginCommands(app);
  if (const std::string unknown = UnknownCommand(app, argc, argv, 1, ""); !unknown.empty())
    return UsageError(unknown);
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
