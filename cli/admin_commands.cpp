// qlogin resolve | explain | servers: what the library decides from the profile file, shown to an
// admin. resolve and explain run the library's own decision (DecideLogin); nothing here repeats its
// rules, it only puts them into words or JSON.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/profile_reasons.h"
#include "cli/signed_file.h"
#include "connection/resolve.h"
#include "entry/display_text.h"
#include "platform/posix/provider/profile_outcome.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"
#include "profile/profile_path.h"
#include "profile/profile_value.h"
#include "profile/section_keys.h"
#include "ui/offered_servers.h"

namespace {

using json = nlohmann::ordered_json;

std::string Masked(const char* password, bool show) {
  return show ? std::string(password) : std::string(std::char_traits<char>::length(password), '*');
}

// One "label: value" line; an empty value leaves no blank at the end of the line.
void Line(const std::string& label, const std::string& value) {
  std::cout << label << ':' << (value.empty() ? "" : " ") << Shown(value) << '\n';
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

const char* SourceName(ServerKeySource source) {
  switch (source) {
    case ServerKeySource::kOneShot:
      return "oneShot";
    case ServerKeySource::kApplication:
      return "application";
    case ServerKeySource::kDefault:
      return "default";
    case ServerKeySource::kNone:
      break;
  }
  return nullptr;
}

const char* OutcomeName(Resolution outcome) {
  switch (outcome) {
    case Resolution::kNoBrontelKeys:
      return "noBrontelKeys";
    case Resolution::kNoServerName:
      return "noServerName";
    case Resolution::kServerList:
      return "serverList";
    case Resolution::kNoEntry:
      return "noEntry";
    case Resolution::kUnknownProtocol:
      return "unknownProtocol";
    case Resolution::kResolved:
      break;
  }
  return "resolved";
}

// Why the decision left the connection unresolved, or why a resolved one has no connect string; the
// empty text for a connection resolved with one.
std::string Reason(const LoginDecision& d, const std::string& application) {
  switch (d.outcome) {
    case Resolution::kNoBrontelKeys:
      return "no keys in [Brontel]: the server dialog would offer every server";
    case Resolution::kNoServerName:
      if (d.source == ServerKeySource::kNone) {
        return "no server name for " + application + ": neither " + kApplicationKeyPrefix + application +
               " nor " + kDefaultKey + " is in [Brontel]";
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
      return std::string("server ") + d.serverName + " has no entry in [Servers]: no connect string";
    case Resolution::kUnknownProtocol:
      return std::string("protocol \"") + d.entry.protocol + "\" of server " + d.serverName +
             " is none of TCP, PIPE, VXD: no connect string";
    case Resolution::kResolved:
      break;
  }
  return "";
}

// The exit status of a decision: resolved with a connect string, resolved without one (the library
// would hand back an empty connect string: a failure to the admin), or left to the dialog.
int DecisionStatus(const LoginDecision& d) {
  if (ResolutionResult(d.outcome) != 1) return kExitNotResolved;
  return d.outcome == Resolution::kResolved ? kExitOk : kExitFailure;
}

json OrNull(const char* text) { return text[0] != '\0' ? json(text) : json(); }

// The facts of a decision as JSON: what GetLoginInfo would hand on, and why.
json DecisionJson(const LoginDecision& d, const std::string& application, bool showPassword) {
  const bool settled = ResolutionResult(d.outcome) == 1;
  const std::string reason = Reason(d, application);
  return {{"application", application},
          {"result", ResolutionResult(d.outcome)},
          {"outcome", OutcomeName(d.outcome)},
          {"source", SourceName(d.source) != nullptr ? json(SourceName(d.source)) : json()},
          {"server", OrNull(d.serverName)},
          {"signature", d.signatureTaken ? json(d.signature) : json()},
          {"connect", d.outcome == Resolution::kResolved ? json(d.connect) : json()},
          {"connectCut", d.connectCut},
          {"username", settled ? json(d.entry.username) : json()},
          {"password", settled ? json(Masked(d.entry.password, showPassword)) : json()},
          {"passwordShown", showPassword},
          {"reason", reason.empty() ? json() : json(reason)}};
}

// The outputs of a decision, as GetLoginInfo would hand them on; returns the exit status.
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
  } else if (!reason.empty()) {
    Note(reason);
  }
  return DecisionStatus(d);
}

struct ResolveOptions {
  std::string application;
  std::string file;
  bool showPassword = false;
  bool json = false;
};

void AddResolve(CLI::App& app) {
  auto options = std::make_shared<ResolveOptions>();
  CLI::App* cmd = app.add_subcommand(
      "resolve",
      "Resolve APP's connection from the profile file as the library does (a one-shot key is used up)");
  cmd->add_option("APP", options->application, "the application name")->required();
  cmd->add_option("--file", options->file, "a file whose signature the caller asks for");
  cmd->add_flag("--show-password", options->showPassword,
                "print the password instead of one '*' per character");
  AddJsonFlag(cmd, &options->json);
  cmd->callback([options] {
    if (!options->file.empty()) RequireSignableFile(options->file);
    LoginDecision decision;
    DecideLogin(options->application.c_str(), options->file.empty() ? nullptr : options->file.c_str(),
                OneShotUse::kConsume, &decision);
    RequireProfileRead(MissingProfile::kNoted);
    int status = DecisionStatus(decision);
    if (options->json) {
      PrintJson(DecisionJson(decision, options->application, options->showPassword));
    } else {
      status = PrintOutputs(decision, options->application, options->showPassword);
    }
    // The key still served, as it does for the library; it stays for the next login, and the admin is
    // told why.
    if (decision.source == ServerKeySource::kOneShot && !decision.oneShotDeleted) {
      Note(std::string("the one-shot key ") + kOneShotKey + " was used but not deleted: " +
           platform::DescribeProfileOutcome(platform::LastProfileWriteOutcome()));
    }
    if (status != kExitOk) Finish(status);
  });
}

// Where the profile file lies, why, and whether it exists.
json ProfileFileJson() {
  const char* path = GetProfilePath();
  std::error_code error;
  return {{"path", OrNull(path)},
          {"source", std::getenv("KORVAINI") != nullptr ? "KORVAINI" : "default"},
          {"exists", path[0] != '\0' && std::filesystem::exists(path, error)}};
}

void ExplainProfileFile(const json& file) {
  if (file["path"].is_null()) {
    std::cout << "profile file: none (the folder is too long for a path)\n";
    return;
  }
  std::cout << "profile file: " << Shown(file["path"].get<std::string>());
  if (file["source"] == "KORVAINI") {
    std::cout << " (the folder KORVAINI names)\n";
  } else {
    std::cout << " (KORVAINI is not set: the default folder)\n";
  }
  if (!file["exists"].get<bool>()) std::cout << "  the file does not exist\n";
}

// One server key: its name, whether [Brontel] lists it, whether the file holds it (a key behind one of
// empty name is held but not listed), its value, and whether it decided.
struct KeyStep {
  std::string role;
  std::string name;
  bool listed;
  bool held;
  std::string value;
  bool decides;
};

KeyStep ReadKeyStep(const char* role, const std::string& name, const char* listed, bool decides) {
  KeyStep step{role, name, listed[0] != '\0', false, "", decides};
  step.held = step.listed || SectionHoldsKey(kBrontelSection, name.c_str());
  if (step.listed) {
    char value[kValueSize];
    ReadProfileValue(kBrontelSection, listed, 0, value, static_cast<int>(sizeof(value)));
    step.value = value;
  }
  return step;
}

std::vector<KeyStep> KeySteps(const LoginDecision& d, const std::string& application) {
  const bool oneShot = d.source == ServerKeySource::kOneShot;
  return {
      {"one-shot key", kOneShotKey, oneShot, oneShot, oneShot ? d.oneShotValue : "", oneShot},
      ReadKeyStep("application key", kApplicationKeyPrefix + application, d.applicationKey,
                  d.source == ServerKeySource::kApplication),
      ReadKeyStep("default key", kDefaultKey, d.defaultKey, d.source == ServerKeySource::kDefault),
  };
}

void ExplainKeys(const std::vector<KeyStep>& steps, const LoginDecision& d) {
  const std::string overruledBy = SourceKey(d) + " decides";
  for (const KeyStep& step : steps) {
    std::cout << step.role << ' ' << Shown(step.name) << ": ";
    if (step.held && !step.listed) {
      std::cout << "never listed: a key of empty name comes before it in [Brontel]\n";
      continue;
    }
    if (!step.listed) {
      std::cout << (step.role == "one-shot key" ? "not set\n" : "not in [Brontel]\n");
      continue;
    }
    std::cout << (step.value.empty() ? "(empty)" : Shown(step.value));
    if (!step.decides) {
      std::cout << "  (passed over: " << Shown(overruledBy) << ")\n";
    } else if (step.role == "one-shot key") {
      std::cout << "  <- decides (a resolution would delete it; it stays)\n";
    } else {
      std::cout << "  <- decides\n";
    }
  }
}

// The server's entry as stored, and the fields the library takes from it. Resolution reads the entry
// without its comment, so the description shown is taken from the stored text.
json EntryJson(const LoginDecision& d) {
  char stored[kValueSize];
  ReadProfileValue(kServersSection, d.serverName, 1, stored, static_cast<int>(sizeof(stored)));
  ConnectionEntry described;
  ParseConnectionEntry(stored, &described);
  char display[kDisplayTextSize];
  GetEntryDisplayText(stored, display);
  const ConnectionEntry& e = d.entry;
  return {{"text", display},
          {"protocol", e.protocol},
          {"host", e.host},
          {"port", e.port},
          {"username", e.username},
          {"password", Masked(e.password, false)},
          {"description", described.description}};
}

void ExplainEntry(const LoginDecision& d, const json& entry) {
  Line("server", d.serverName);
  if (entry.is_null()) {
    std::cout << "entry: none in [Servers]\n";
    return;
  }
  Line("entry", entry["text"]);
  for (const char* field : {"protocol", "host", "port", "username", "password", "description"})
    Line(std::string("  ") + field, entry[field]);
}

void AddExplain(CLI::App& app) {
  auto application = std::make_shared<std::string>();
  auto asJson = std::make_shared<bool>(false);
  CLI::App* cmd = app.add_subcommand(
      "explain",
      "Show step by step how APP's connection is decided, changing nothing (a one-shot key stays)");
  cmd->add_option("APP", *application, "the application name")->required();
  AddJsonFlag(cmd, asJson.get());
  cmd->callback([application, asJson] {
    const json file = ProfileFileJson();
    LoginDecision decision;
    DecideLogin(application->c_str(), nullptr, OneShotUse::kKeep, &decision);
    RequireProfileRead(MissingProfile::kAllowed);
    const bool keysRead = decision.outcome != Resolution::kNoBrontelKeys;
    const bool settled = ResolutionResult(decision.outcome) == 1;
    const std::vector<KeyStep> steps = keysRead ? KeySteps(decision, *application) : std::vector<KeyStep>{};
    const json entry = settled && decision.outcome != Resolution::kNoEntry ? EntryJson(decision) : json();
    if (*asJson) {
      json keys = json::array();
      for (const KeyStep& step : steps) {
        keys.push_back({{"role", step.role},
                        {"name", step.name},
                        {"listed", step.listed},
                        {"held", step.held},
                        {"value", step.listed ? json(step.value) : json()},
                        {"decides", step.decides}});
      }
      PrintJson({{"profile", file},
                 {"keys", keys},
                 {"entry", entry},
                 {"resolution", DecisionJson(decision, *application, false)}});
      if (DecisionStatus(decision) != kExitOk) Finish(DecisionStatus(decision));
      return;
    }
    ExplainProfileFile(file);
    ExplainKeys(steps, decision);
    if (settled) ExplainEntry(decision, entry);
    const int status = PrintOutputs(decision, *application, false);
    if (status != kExitOk) Finish(status);
  });
}

void AddServers(CLI::App& app) {
  auto application = std::make_shared<std::string>();
  auto asJson = std::make_shared<bool>(false);
  CLI::App* cmd = app.add_subcommand(
      "servers",
      "List the servers the server dialog offers APP (without APP: every server, last chosen first)");
  cmd->add_option("APP", *application, "the application name");
  AddJsonFlag(cmd, asJson.get());
  cmd->callback([cmd, application, asJson] {
    const bool forApplication = cmd->count("APP") > 0;
    StringList list = ListOfferedServers(forApplication ? application->c_str() : nullptr);
    RequireProfileRead(MissingProfile::kNoted);
    std::vector<std::string> names;
    size_t width = 0;
    for (int32_t i = 0; i < GetStringListCount(list); ++i) {
      names.emplace_back(StringListItemText(list, i).text());
      width = std::max(width, names.back().size());
    }
    FreeStringList(list);
    json servers = json::array();
    for (const std::string& name : names) {
      char entry[kValueSize];
      char display[kDisplayTextSize];
      ReadProfileValue(kServersSection, name.c_str(), 1, entry, static_cast<int>(sizeof(entry)));
      GetEntryDisplayText(entry, display);
      const bool hasEntry = entry[0] != '\0';
      servers.push_back(
          {{"name", name}, {"hasEntry", hasEntry}, {"display", hasEntry ? json(display) : json()}});
      if (*asJson) continue;
      std::cout << std::left << std::setw(static_cast<int>(width)) << Shown(name) << "  "
                << (hasEntry ? Shown(display) : "(no entry)") << '\n';
    }
    if (*asJson) {
      PrintJson({{"application", forApplication ? json(*application) : json()}, {"servers", servers}});
    } else if (names.empty()) {
      Note("no servers in [Servers] to offer");
    }
  });
}

}  // namespace

void RegisterAdminCommands(CLI::App& app) {
  AddResolve(app);
  AddExplain(app);
  AddServers(app);
}
