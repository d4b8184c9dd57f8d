// qlogin resolve | explain | servers | check: what the library decides from the profile file, shown
// to an admin. resolve and explain run the library's own decision (DecideLogin); nothing here repeats
// its rules, it only puts them into words.
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/profile_check.h"
#include "connection/resolve.h"
#include "entry/display_text.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"
#include "profile/profile_path.h"
#include "profile/profile_value.h"
#include "ui/offered_servers.h"

namespace {

constexpr int kNotResolvedExit = 2;  // the profile does not settle the connection: the dialog would ask

std::string Masked(const char* password, bool show) {
  return show ? std::string(password) : std::string(std::char_traits<char>::length(password), '*');
}

// One "label: value" line; an empty value leaves no blank at the end of the line.
void Line(const std::string& label, const std::string& value) {
  std::cout << label << ':' << (value.empty() ? "" : " ") << value << '\n';
}

// A note for the reader of the output, kept in order with what stdout has printed so far.
void Note(const std::string& text) {
  std::cout.flush();
  std::cerr << "qlogin: " << text << '\n';
}

// The server key that gave the name, with its spelling in the file.
std::string SourceKey(const LoginDecision& d) {
  switch (d.source) {
    case ServerKeySource::kOneShot:
      return std::string("the one-shot key ") + kOneShotKey;
    case ServerKeySource::kApplication:
      return std::string("the application key ") + d.applicationKey;
    case ServerKeySource::kDefault:
      return std::string("the default key ") + d.defaultKey;
    case ServerKeySource::kNone:
      break;
  }
  return "no key";
}

// Why the decision left the connection unresolved, or why a resolved one has no connect string; the
// empty text for a connection resolved with one.
std::string Reason(const LoginDecision& d, const std::string& application) {
  switch (d.outcome) {
    case Resolution::kNoBrontelKeys:
      return "no keys in \"Brontel\": the server dialog would offer every server";
    case Resolution::kNoServerName:
      if (d.source == ServerKeySource::kNone) {
        return "no server name for " + application + ": neither " + kApplicationKeyPrefix + application +
               " nor " + kDefaultKey + " is in \"Brontel\"";
      }
      return SourceKey(d) + " gives no server name: the server dialog would offer every server";
    case Resolution::kServerList:
      if (d.source == ServerKeySource::kApplication) {
        return SourceKey(d) + " lists several servers (" + d.serverName +
               "): the server dialog would ask the user to choose among them";
      }
      return SourceKey(d) + " holds a list (" + d.serverName +
             "), which only an application key can offer: the server dialog would offer every server";
    case Resolution::kNoEntry:
      return std::string("server ") + d.serverName + " has no entry in \"Servers\": no connect string";
    case Resolution::kUnknownProtocol:
      return std::string("protocol \"") + d.entry.protocol + "\" of server " + d.serverName +
             " is none of TCP, PIPE, VXD: no connect string";
    case Resolution::kResolved:
      break;
  }
  return "";
}

// The outputs of a decision, as GetLoginInfo would hand them on, and the exit status.
int PrintOutputs(const LoginDecision& d, const std::string& application, bool showPassword) {
  const int result = ResolutionResult(d.outcome);
  if (d.signatureTaken) Line("signature", std::to_string(d.signature));
  if (result == 1) {
    Line("connect string", d.outcome == Resolution::kResolved ? d.connect : "");
    Line("username", d.entry.username);
    Line("password", Masked(d.entry.password, showPassword));
  }
  if (d.connectCut) Note("the connect string is longer than 51 characters and was cut");
  const std::string reason = Reason(d, application);
  if (result != 1) {
    Note("not resolved: " + reason);
    return kNotResolvedExit;
  }
  if (!reason.empty()) Note(reason);
  return EXIT_SUCCESS;
}

void AddResolve(CLI::App& app) {
  auto application = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();
  auto showPassword = std::make_shared<bool>(false);
  CLI::App* cmd = app.add_subcommand(
      "resolve",
      "Resolve APP's connection from the profile file as the library does (a one-shot key is used up)");
  cmd->add_option("APP", *application, "the application name")->required();
  cmd->add_option("--file", *file, "a file whose signature the caller asks for");
  cmd->add_flag("--show-password", *showPassword, "print the password instead of one '*' per character");
  cmd->callback([application, file, showPassword] {
    LoginDecision decision;
    DecideLogin(application->c_str(), file->empty() ? nullptr : file->c_str(), OneShotUse::kConsume,
                &decision);
    const int status = PrintOutputs(decision, *application, *showPassword);
    if (status != EXIT_SUCCESS) throw CLI::RuntimeError(status);
  });
}

// Where the profile file lies and why.
void ExplainProfileFile() {
  const char* path = GetProfilePath();
  const char* folder = std::getenv("KORVAINI");
  if (path[0] == '\0') {
    std::cout << "profile file: none (the folder is too long for a path)\n";
    return;
  }
  std::cout << "profile file: " << path;
  if (folder != nullptr) {
    std::cout << " (the folder KORVAINI names)\n";
  } else {
    std::cout << " (KORVAINI is not set: the default folder)\n";
  }
  std::error_code error;
  if (!std::filesystem::exists(path, error)) std::cout << "  the file does not exist\n";
}

// One server key's line: its value, and whether it decided or was passed over.
void ExplainKey(const char* role, const std::string& name, const char* listed, bool decides,
                const std::string& passedOverBecause) {
  std::cout << role << ' ' << name << ": ";
  if (listed[0] == '\0') {
    std::cout << "not in \"Brontel\"\n";
    return;
  }
  char value[kValueSize];
  ReadProfileValue(kBrontelSection, listed, 0, value, static_cast<int>(sizeof(value)));
  std::cout << (value[0] != '\0' ? value : "(empty)");
  if (decides) {
    std::cout << "  <- decides\n";
  } else {
    std::cout << "  (passed over: " << passedOverBecause << ")\n";
  }
}

void ExplainServerKeys(const LoginDecision& d, const std::string& application) {
  std::cout << "one-shot key " << kOneShotKey << ": ";
  if (d.source == ServerKeySource::kOneShot) {
    std::cout << d.oneShotValue << "  <- decides (a resolution would delete it; it stays)\n";
  } else {
    std::cout << "not set\n";
  }
  const std::string overruledBy = SourceKey(d) + " decides";
  ExplainKey("application key", kApplicationKeyPrefix + application, d.applicationKey,
             d.source == ServerKeySource::kApplication, overruledBy);
  ExplainKey("default key", kDefaultKey, d.defaultKey, d.source == ServerKeySource::kDefault, overruledBy);
}

// The server's entry as stored, and the fields the library takes from it. Resolution reads the entry
// without its comment, so the description shown is taken from the stored text.
void ExplainEntry(const LoginDecision& d) {
  Line("server", d.serverName);
  if (d.outcome == Resolution::kNoEntry) {
    std::cout << "entry: none in \"Servers\"\n";
    return;
  }
  char stored[kValueSize];
  ReadProfileValue(kServersSection, d.serverName, 1, stored, static_cast<int>(sizeof(stored)));
  ConnectionEntry described;
  ParseConnectionEntry(stored, &described);
  const ConnectionEntry& e = d.entry;
  Line("entry", stored);
  Line("  protocol", e.protocol);
  Line("  host", e.host);
  Line("  port", e.port);
  Line("  username", e.username);
  Line("  password", Masked(e.password, false));
  Line("  description", described.description);
}

void AddExplain(CLI::App& app) {
  auto application = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand(
      "explain",
      "Show step by step how APP's connection is decided, changing nothing (a one-shot key stays)");
  cmd->add_option("APP", *application, "the application name")->required();
  cmd->callback([application] {
    ExplainProfileFile();
    LoginDecision decision;
    DecideLogin(application->c_str(), nullptr, OneShotUse::kKeep, &decision);
    if (decision.outcome != Resolution::kNoBrontelKeys) {
      ExplainServerKeys(decision, *application);
      if (ResolutionResult(decision.outcome) == 1) ExplainEntry(decision);
    }
    const int status = PrintOutputs(decision, *application, false);
    if (status != EXIT_SUCCESS) throw CLI::RuntimeError(status);
  });
}

void AddServers(CLI::App& app) {
  auto application = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand(
      "servers",
      "List the servers the server dialog offers APP (without APP: every server, last chosen first)");
  cmd->add_option("APP", *application, "the application name");
  cmd->callback([cmd, application] {
    const bool forApplication = cmd->count("APP") > 0;
    StringList list = ListOfferedServers(forApplication ? application->c_str() : nullptr);
    std::vector<std::string> names;
    size_t width = 0;
    for (int32_t i = 0; i < GetStringListCount(list); ++i) {
      names.emplace_back(StringListItemText(list, i).text());
      width = std::max(width, names.back().size());
    }
    FreeStringList(list);
    if (names.empty()) Note("no servers in \"Servers\" to offer");
    for (const std::string& name : names) {
      char entry[kValueSize];
      char display[kDisplayTextSize];
      ReadProfileValue(kServersSection, name.c_str(), 1, entry, static_cast<int>(sizeof(entry)));
      GetEntryDisplayText(entry, display);
      std::cout << std::left << std::setw(static_cast<int>(width)) << name << "  "
                << (entry[0] != '\0' ? display : "(no entry)") << '\n';
    }
  });
}

void AddCheck(CLI::App& app) {
  CLI::App* cmd =
      app.add_subcommand("check", "Check the profile file for problems; exit 1 when there are any");
  cmd->callback([] {
    if (CheckProfile(std::cout) > 0) throw CLI::RuntimeError(1);
  });
}

}  // namespace

void RegisterAdminCommands(CLI::App& app) {
  AddResolve(app);
  AddExplain(app);
  AddServers(app);
  AddCheck(app);
}
