// qlogin app list | set | unset: which server each application uses, through the application keys
// of [Brontel]. The key names come from the library (BuildApplicationKey, the names of profile_names.h)
// and the server names are checked as the server commands check them; a server without an entry is
// refused unless forced, since the library would hand back an empty connect string for it.
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/profile_file.h"
#include "cli/profile_reasons.h"
#include "cli/server_names.h"
#include "entry/server_keys.h"
#include "platform/platform.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"
#include "profile/profile_value.h"
#include "profile/section_keys.h"
#include "profile/string_list.h"
#include "profile/text_routines.h"

namespace {

using json = nlohmann::ordered_json;

std::string BrontelValue(const std::string& key) {
  char value[kValueSize];
  ReadProfileValue(kBrontelSection, key.c_str(), 0, value, static_cast<int>(sizeof value));
  return value;
}

// The application key of app as the library builds it, or a failure when it cannot be built.
std::string ApplicationKey(const std::string& app) {
  char key[kServerKeySize];
  if (app.empty()) Fail("the application name must not be empty");
  if (!BuildApplicationKey(app.c_str(), key, sizeof key))
    Fail("the application name " + app + " is too long: the library builds no key for it");
  if (SameTextIgnoringCase(key, kOneShotKey))
    Fail(std::string("the key of application ") + app + " would be the one-shot key " + kOneShotKey);
  return key;
}

// The ';' comment of a stored value, or the empty text.
std::string CommentOf(const std::string& stored) {
  const size_t semicolon = stored.find(';');
  return semicolon == std::string::npos ? "" : stored.substr(semicolon);
}

// One application key as listed: the application, its key and the servers it names.
struct AppLine {
  std::string application;
  std::string key;
  std::string servers;
};

// The application keys the library walks, in file order (the one-shot key is not one).
std::vector<AppLine> ApplicationKeys() {
  std::vector<AppLine> lines;
  StringList keys = ListSectionKeys(kBrontelSection);
  for (int32_t i = 0; i < GetStringListCount(keys); ++i) {
    const std::string key = StringListItemText(keys, i).text();
    if (key.size() <= kApplicationKeyPrefixLength || SameTextIgnoringCase(key.c_str(), kOneShotKey) ||
        !SameTextIgnoringCase(key.substr(0, kApplicationKeyPrefixLength).c_str(), kApplicationKeyPrefix))
      continue;
    lines.push_back({key.substr(kApplicationKeyPrefixLength), key, BrontelValue(key)});
  }
  FreeStringList(keys);
  return lines;
}

void AddAppList(CLI::App& app) {
  auto asJson = std::make_shared<bool>(false);
  CLI::App* cmd = app.add_subcommand(
      "list", "List the applications that have a key of their own, the servers each names, and the default");
  AddJsonFlag(cmd, asJson.get());
  cmd->callback([asJson] {
    RequireProfilePath();
    const std::vector<AppLine> lines = ApplicationKeys();
    RequireProfileRead(MissingProfile::kNoted);
    const bool hasDefault = SectionHoldsKey(kBrontelSection, kDefaultKey);
    const std::string fallback = BrontelValue(kDefaultKey);
    const std::string oneShot = BrontelValue(kOneShotKey);
    if (*asJson) {
      json apps = json::array();
      for (const AppLine& line : lines)
        apps.push_back({{"application", line.application}, {"key", line.key}, {"servers", line.servers}});
      PrintJson({{"applications", apps},
                 {"default", hasDefault ? json(fallback) : json()},
                 {"oneShot", oneShot.empty() ? json() : json(oneShot)}});
      return;
    }
    size_t width = 0;
    for (const AppLine& line : lines) width = std::max(width, line.application.size());
    for (const AppLine& line : lines) {
      std::cout << std::left << std::setw(static_cast<int>(width)) << Shown(line.application) << "  "
                << (line.servers.empty() ? "(empty: the user chooses among every server)"
                                         : Shown(line.servers))
                << '\n';
    }
    if (lines.empty()) std::cout << "no application has a key of its own\n";
    std::cout << "every other application: "
              << (hasDefault && !fallback.empty() ? Shown(fallback) + " (" + kDefaultKey + ")"
                                                  : std::string("the user chooses (no ") + kDefaultKey + ")")
              << '\n';
    if (!oneShot.empty())
      std::cout << "the next login of any application: " << Shown(oneShot) << " (" << kOneShotKey << ")\n";
  });
}

struct SetOptions {
  std::string application;
  std::vector<std::string> servers;
  bool force = false;
};

void AddAppSet(CLI::App& app) {
  auto o = std::make_shared<SetOptions>();
  CLI::App* cmd = app.add_subcommand(
      "set", "Send APP to SERVER, or let its users choose among several SERVERs in the server dialog");
  cmd->add_option("APP", o->application, "the application name")->required();
  cmd->add_option("SERVER", o->servers, "the server, or the servers to choose among")->required();
  cmd->add_flag("--force", o->force, "name servers that [Servers] has no entry for, all the same");
  cmd->callback([o] {
    const std::string path = RequireProfilePath();
    const std::string key = ApplicationKey(o->application);
    for (const std::string& server : o->servers) RequireServerName(server);
    const platform::ProfileUpdate update(path.c_str());
    std::string value;
    for (const std::string& server : o->servers) {
      const std::string spelled = SpellingInServers(server);
      if (spelled.empty() && !o->force) {
        Fail("server " + server + " has no entry in [Servers]: add it first (qlogin server add " + server +
             " ...), or give --force");
      }
      value += (value.empty() ? "" : ",") + (spelled.empty() ? server : spelled);
    }
    // The key keeps its spelling in the file when it is there already, and its comment.
    std::string listed = key;
    for (const AppLine& line : ApplicationKeys())
      if (SameTextIgnoringCase(line.key.c_str(), key.c_str())) listed = line.key;
    char stored[kValueSize];
    ReadProfileValue(kBrontelSection, listed.c_str(), 1, stored, static_cast<int>(sizeof stored));
    const std::string comment = CommentOf(stored);
    WriteProfileKey(path, kBrontelSection, listed, (value + (comment.empty() ? "" : " " + comment)).c_str());
    Confirm("set [" + std::string(kBrontelSection) + "] " + listed + "=" + value + " in " + path);
  });
}

void AddAppUnset(CLI::App& app) {
  auto application = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand(
      "unset", "Remove APP's key: APP then uses the default server, as every other application");
  cmd->add_option("APP", *application, "the application name")->required();
  cmd->callback([application] {
    const std::string path = RequireProfilePath();
    const std::string key = ApplicationKey(*application);
    const platform::ProfileUpdate update(path.c_str());
    const bool has = SectionHoldsKey(kBrontelSection, key.c_str());
    RequireProfileRead(MissingProfile::kAllowed);
    if (!has) {
      Confirm("[" + std::string(kBrontelSection) + "] " + key + " is not in " + path + ": nothing to remove");
      return;
    }
    WriteProfileKey(path, kBrontelSection, key, nullptr);
    Confirm("removed [" + std::string(kBrontelSection) + "] " + key + " from " + path);
  });
}

}  // namespace

void RegisterAppCommands(CLI::App& app) {
  CLI::App* group =
      app.add_subcommand("app", "List the applications' servers, or set or remove an application's server");
  group->require_subcommand(1);
  AddAppList(*group);
  AddAppSet(*group);
  AddAppUnset(*group);
}
