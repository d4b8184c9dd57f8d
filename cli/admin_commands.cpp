// qlogin resolve | explain | servers: what the library decides from the profile file, shown to an
// admin. resolve and explain run the library's own decision (DecideLogin); nothing here repeats its
// rules, it only puts them into words or JSON.
#include <algorithm>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/decision_report.h"
#include "cli/entry_report.h"
#include "cli/output.h"
#include "cli/password_mask.h"
#include "cli/profile_file.h"
#include "cli/profile_reasons.h"
#include "cli/signed_file.h"
#include "platform/platform.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"
#include "profile/profile_value.h"
#include "profile/section_keys.h"
#include "ui/offered_servers.h"

namespace {

using json = nlohmann::ordered_json;

struct ResolveOptions {
  std::string application;
  std::string file;
  bool showPassword = false;
  bool keepOneShot = false;
  bool json = false;
};

void AddResolve(CLI::App& app) {
  auto options = std::make_shared<ResolveOptions>();
  CLI::App* cmd = app.add_subcommand(
      "resolve",
      "Resolve APP's connection from the profile file as the library does (a one-shot key is used up "
      "unless --keep-one-shot)");
  cmd->add_option("APP", options->application, "the application name")->required();
  cmd->add_option("--file", options->file,
                  "a file whose signature the caller asks for (the file to sign, not the profile: that is "
                  "--profile)");
  cmd->add_flag("--keep-one-shot", options->keepOneShot,
                "resolve as the library would, but leave a one-shot key in the file (as explain does)");
  cmd->add_flag("--show-password", options->showPassword,
                "print the password instead of " + std::string(kPasswordMask));
  AddJsonFlag(cmd, &options->json);
  cmd->callback([options] {
    if (!options->file.empty()) RequireSignableFile(options->file);
    const DecisionReport report =
        DecideFor(options->application, options->file,
                  options->keepOneShot ? OneShotUse::kKeep : OneShotUse::kConsume, options->showPassword);
    RequireProfileRead(MissingProfile::kNoted);
    PrintReport(report, options->json);
    const std::string oneShot = std::string(kOneShotKey) + "=" + report.decision.oneShotValue;
    switch (report.oneShot) {
      case OneShotFate::kUsedUp:
        Note("used up the one-shot key " + oneShot +
             " (deleted from the file; explain or resolve --keep-one-shot shows one without using it up)");
        break;
      case OneShotFate::kKeptAsAsked:
        Note("the one-shot key " + oneShot +
             " decides, and stays in the file (--keep-one-shot): the next login of any application uses it "
             "up");
        break;
      case OneShotFate::kNotDeleted:
        // The key still served, as it does for the library; it stays for the next login, and the admin
        // is told why.
        Note(std::string("the one-shot key ") + kOneShotKey +
             " was used but not deleted: " + report.oneShotNotDeletedWhy);
        break;
      case OneShotFate::kNotDeciding:
        break;
    }
    if (const int status = DecisionStatus(report.decision); status != kExitOk) Finish(status);
  });
}

// One server key: its kind and name, whether [Brontel] lists it, whether the file holds it (a key
// behind one of empty name is held but not listed), its value, and whether it decided.
struct KeyStep {
  ServerKeySource kind;
  std::string name;
  bool listed;
  bool held;
  std::string value;
  bool decides;
};

KeyStep ReadKeyStep(ServerKeySource kind, const std::string& name, const char* listed, bool decides) {
  KeyStep step{kind, name, listed[0] != '\0', false, "", decides};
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
      {ServerKeySource::kOneShot, kOneShotKey, oneShot, oneShot, oneShot ? d.oneShotValue : "", oneShot},
      ReadKeyStep(ServerKeySource::kApplication, kApplicationKeyPrefix + application, d.applicationKey,
                  d.source == ServerKeySource::kApplication),
      ReadKeyStep(ServerKeySource::kDefault, kDefaultKey, d.defaultKey,
                  d.source == ServerKeySource::kDefault),
  };
}

const char* KindText(ServerKeySource kind) {
  switch (kind) {
    case ServerKeySource::kOneShot:
      return "one-shot key";
    case ServerKeySource::kApplication:
      return "application key";
    case ServerKeySource::kDefault:
    case ServerKeySource::kNone:
      break;
  }
  return "default key";
}

void to_json(json& doc, const KeyStep& step) {
  doc = {{"role", SourceName(step.kind)},
         {"name", step.name},
         {"listed", step.listed},
         {"held", step.held},
         {"value", step.listed ? json(step.value) : json()},
         {"decides", step.decides}};
}

// The facts explain shows: the file, the keys in the order the library looks at them, the entry of
// the server they settle on, and the decision.
struct ExplainReport {
  ProfileLocation file;
  std::vector<KeyStep> keys;
  std::optional<EntryFacts> entry;
  DecisionReport resolution;
};

void to_json(json& doc, const ExplainReport& report) {
  doc = {{"profile", report.file},
         {"keys", report.keys},
         {"entry", report.entry.has_value() ? json(*report.entry) : json()},
         {"resolution", report.resolution}};
}

void PrintFile(const ProfileLocation& file) {
  if (file.path.empty()) {
    std::cout << "profile file: none (the folder is too long for a path)\n";
    return;
  }
  std::cout << "profile file: " << Shown(file.path)
            << (file.fromOption     ? " (named by --profile)\n"
                : file.fromVariable ? " (the folder KORVAINI names)\n"
                                    : " (KORVAINI is not set: the default folder)\n");
  if (file.kind != PathKind::kFile) std::cout << "  " << DescribeKind(file.kind) << '\n';
}

void PrintKeys(const ExplainReport& report) {
  const std::string overruledBy = SourceKey(report.resolution.decision) + " decides";
  for (const KeyStep& step : report.keys) {
    const bool oneShot = step.kind == ServerKeySource::kOneShot;
    std::cout << KindText(step.kind) << ' ' << Shown(step.name) << ": ";
    if (step.held && !step.listed) {
      std::cout << "never listed: a key of empty name comes before it in [Brontel]\n";
    } else if (!step.listed) {
      std::cout << (oneShot ? "not set\n" : "not in [Brontel]\n");
    } else {
      std::cout << (step.value.empty() ? "(empty)" : Shown(step.value));
      if (!step.decides) {
        std::cout << "  (passed over: " << Shown(overruledBy) << ")\n";
      } else if (oneShot) {
        std::cout << "  <- decides (a resolution would delete it; it stays)\n";
      } else {
        std::cout << "  <- decides\n";
      }
    }
  }
}

void PrintText(const ExplainReport& report) {
  const LoginDecision& d = report.resolution.decision;
  PrintFile(report.file);
  PrintKeys(report);
  if (ResolutionResult(d.outcome) == 1) {
    PrintField("server", d.serverName);
    if (report.entry.has_value()) {
      PrintText(*report.entry);
    } else {
      std::cout << "entry: none in [Servers]\n";
    }
  }
  PrintText(report.resolution);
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
    const platform::ProfileSnapshot snapshot;  // every step from one state of the file
    ExplainReport report{
        LocateProfileFile(), {}, std::nullopt, DecideFor(*application, "", OneShotUse::kKeep, false)};
    RequireProfileRead(MissingProfile::kAllowed);
    const LoginDecision& d = report.resolution.decision;
    if (d.outcome != Resolution::kNoBrontelKeys) report.keys = KeySteps(d, *application);
    if (ResolutionResult(d.outcome) == 1 && d.outcome != Resolution::kNoEntry)
      report.entry = ReadEntryFacts(d.serverName);
    PrintReport(report, *asJson);
    if (const int status = DecisionStatus(d); status != kExitOk) Finish(status);
  });
}

// The servers the dialog offers, in its order, each with its entry.
struct ServersReport {
  std::optional<std::string> application;
  struct Server {
    std::string name;
    std::optional<EntryFacts> entry;
  };
  std::vector<Server> servers;
};

void to_json(json& doc, const ServersReport::Server& server) {
  doc = {{"name", server.name}, {"entry", server.entry.has_value() ? json(*server.entry) : json()}};
}

void to_json(json& doc, const ServersReport& report) {
  doc = {{"application", report.application.has_value() ? json(*report.application) : json()},
         {"servers", report.servers}};
}

void PrintText(const ServersReport& report) {
  size_t width = 0;
  for (const ServersReport::Server& server : report.servers) width = std::max(width, server.name.size());
  for (const ServersReport::Server& server : report.servers) {
    std::cout << std::left << std::setw(static_cast<int>(width)) << Shown(server.name) << "  "
              << (server.entry.has_value() ? Shown(server.entry->text) : "(no entry)") << '\n';
  }
  if (report.servers.empty()) Note("no servers in [Servers] to offer");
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
    const platform::ProfileSnapshot snapshot;  // the list and every entry from one state of the file
    ServersReport report;
    if (cmd->count("APP") > 0) report.application = *application;
    StringList list = ListOfferedServers(report.application.has_value() ? application->c_str() : nullptr);
    RequireProfileRead(MissingProfile::kNoted);
    for (int32_t i = 0; i < GetStringListCount(list); ++i)
      report.servers.push_back({StringListItemText(list, i).text(), std::nullopt});
    FreeStringList(list);
    for (ServersReport::Server& server : report.servers) server.entry = ReadEntryFacts(server.name);
    PrintReport(report, *asJson);
  });
}

}  // namespace

void RegisterAdminCommands(CLI::App& app) {
  AddResolve(app);
  AddExplain(app);
  AddServers(app);
}
