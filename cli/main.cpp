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
#include "cli/profile_choice.h"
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

// A usage error found before the parse: what is wrong, and the command whose help says more.
struct Misuse {
  std::string message;
  std::string command;  // "qlogin", "qlogin server", "qlogin server add"
};

// A number such as -5 is a value, not an option.
bool IsOptionWord(const std::string& word) {
  if (word.size() < 2 || word[0] != '-') return false;
  return word.find_first_not_of("0123456789.", 1) != std::string::npos;
}

// The top-level app, whose options (--profile) every command takes too.
const CLI::App& Root(const CLI::App& app) {
  const CLI::App* root = &app;
  while (root->get_parent() != nullptr) root = root->get_parent();
  return *root;
}

// The first option among the words from at on that neither the command nor the top level has, or ""
// (after "--" every word is an argument).
std::string UnknownOption(const CLI::App& command, int argc, char** argv, int at) {
  for (int i = at; i < argc; ++i) {
    std::string word = argv[i];  // not const: it is moved out when returned
    if (word == "--") break;
    if (!IsOptionWord(word)) continue;
    const std::string name = word.substr(0, word.find('='));
    if (name == "-h" || name == "--help") return "";
    // "-abc" may be three short flags; only a single short option is looked up whole.
    const std::string lookedUp = name.size() > 2 && name[1] != '-' ? name.substr(0, 2) : name;
    if (command.get_option_no_throw(lookedUp) == nullptr &&
        Root(command).get_option_no_throw(lookedUp) == nullptr)
      return word;
  }
  return "";
}

// A word where a command is expected that names none, an option there that app does not have, or an
// option the command does not have; an empty message when the words name commands and their options.
// A command with commands of its own (server) is looked into.
Misuse UnknownCommand(const CLI::App& app, int argc, char** argv, int at, const std::string& path) {
  const std::string prefix = path == "qlogin" ? "" : path.substr(7) + ": ";
  if (at >= argc)
    return {Commands(app).empty() ? "" : prefix + "a command is required: " + CommandNames(app), path};
  const std::string word = argv[at];
  if (!word.empty() && word[0] == '-') {
    const CLI::Option* option = app.get_option_no_throw(word.substr(0, word.find('=')));
    // A top-level option with its value before the command (--profile FILE): the command follows.
    if (option != nullptr && option->get_expected_min() > 0 && !Commands(app).empty()) {
      const int next = at + (word.find('=') == std::string::npos ? 2 : 1);
      return UnknownCommand(app, argc, argv, next, path);
    }
    if (Commands(app).empty() || option != nullptr) return {"", path};
    return {prefix + "unknown option '" + word + "'; a command is required: " + CommandNames(app), path};
  }
  const CLI::App* command = FindCommand(app, word);
  if (command == nullptr)
    return {prefix + "unknown command '" + word + "'; the commands are " + CommandNames(app), path};
  const std::string commandPath = path + " " + command->get_name();
  if (!Commands(*command).empty()) return UnknownCommand(*command, argc, argv, at + 1, commandPath);
  if (const std::string option = UnknownOption(*command, argc, argv, at + 1); !option.empty())
    return {commandPath.substr(7) + ": unknown option '" + option + "'", commandPath};
  return {"", commandPath};
}

// A usage error: what is wrong and where to read more, and the usage status.
int UsageError(const std::string& message, const std::string& command) {
  std::cout.flush();
  std::cerr << "qlogin: " << Shown(message) << "\nRun '" << command << " --help' for "
            << (command == "qlogin" ? "the commands and their options" : "its arguments and options")
            << ".\n";
  return kExitUsage;
}

int Run(int argc, char** argv) {
  CLI::App app{kDescription, "qlogin"};
  // Options start with '-' on every system: a word such as /data/KORVA.INI is an argument, not a
  // Windows-style option (which CLI11 takes by default on Windows). Set before the commands inherit it.
  app.allow_windows_style_options(false);
  // The library's code is compiled into the tool, so its version is the tool's own.
  app.set_version_flag("--version",
                       "qlogin " QL_VERSION_TEXT "\nqlogin32 library " QL_VERSION_TEXT " (built in)",
                       "Print the versions of qlogin and of the library it holds, and exit");
  app.require_subcommand(1);
  // Every command takes the top-level options too (--profile after the command's own words).
  app.fallthrough();
  AddProfileOption(app);
  RegisterCodecCommands(app);
  RegisterProfileCommands(app);
  RegisterAdminCommands(app);
  RegisterCheckCommand(app);
  RegisterAppCommands(app);
  RegisterServerCommands(app);
  RegisterLoginCommands(app);
  // The exit statuses are the same for every command: listed once, in the top-level help.
  app.footer(kExitStatusHelp);
  const Misuse misuse = UnknownCommand(app, argc, argv, 1, "qlogin");
  if (!misuse.message.empty()) return UsageError(misuse.message, misuse.command);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help
  } catch (const CLI::RuntimeError& e) {
    return e.get_exit_code();  // a command's own outcome; its message is out already
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what(), misuse.command);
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
