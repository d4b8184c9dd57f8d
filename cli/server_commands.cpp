// qlogin server add | remove | rename: a server's entry in [Servers], in the grammar the library reads
// (composed and proved by entry/), written through the library's provider under the writers' lock.
// A password is asked on the terminal without echo, never taken from the command line.
#include <algorithm>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/terminal_text.h"
#include "cli/commands.h"
#include "cli/entry_report.h"
#include "cli/output.h"
#include "cli/password_mask.h"
#include "cli/password_prompt.h"
#include "cli/profile_check.h"
#include "cli/profile_file.h"
#include "cli/profile_reasons.h"
#include "cli/secret_profile.h"
#include "cli/server_names.h"
#include "entry/connection_entry.h"
#include "entry/entry_compose.h"
#include "entry/server_keys.h"
#include "platform/platform.h"
#include "platform/profile_outcome.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"
#include "profile/profile_path.h"
#include "profile/section_keys.h"
#include "profile/text_routines.h"
#include "ui/wipe.h"

// A server name must read back as itself wherever it is used: as a key of [Servers] (the provider's
// rule, and no blanks at its ends), in a [Brontel] value (no ',' of a list, no ';' of a comment), and
// in the dialog's 255-character name field.
void RequireServerName(const std::string& name) {
  std::string why;
  if (name.empty()) {
    why = "it is empty";
  } else if (name.size() > kValueSize - 1) {
    why =
        "it has " + std::to_string(name.size()) + " characters, more than " + std::to_string(kValueSize - 1);
  } else if (IsSpaceByte(name.front()) || IsSpaceByte(name.back())) {
    why = "blanks at its ends would be dropped";
  } else if (const platform::ProfileOutcome key = platform::CheckNamesReadBack(kServersSection, name.c_str());
             key.Failed()) {
    why = platform::DescribeProfileOutcome(key);
  } else if (name.find_first_of(",;") != std::string::npos) {
    why = "',' and ';' would be read as separators in a [Brontel] value";
  } else {
    for (char c : name)
      if (IsTerminalControl(static_cast<unsigned char>(c))) why = "it holds a control character";
  }
  if (!why.empty()) Fail("cannot use \"" + name + "\" as a server name: " + why);
}

// The name of server as [Servers] spells it (letter case ignored in the match), or "" when absent.
std::string SpellingInServers(const std::string& server) {
  StringList names = ListServerNames();
  std::string found;
  for (int32_t i = 0; i < GetStringListCount(names) && found.empty(); ++i) {
    StringListItemText name(names, i);
    if (SameTextIgnoringCase(name.text(), server.c_str())) found = name.text();
  }
  FreeStringList(names);
  RequireProfileRead(MissingProfile::kAllowed);
  return found;
}

namespace {

using json = nlohmann::ordered_json;

// Fails when [Servers] already has name (letter case ignored).
void RequireNewServer(const std::string& name) {
  const std::string taken = SpellingInServers(name);
  if (!taken.empty()) Fail("[Servers] already has " + taken + ": remove it first, or choose another name");
}

// One step of a command that may take several: a failure leaves the steps before it done.
void WriteStep(const std::string& path, const char* section, const std::string& key, const char* value) {
  WriteProfileKey(path, section, key, value, "the file is left as it was before this step");
}

// Ends the command with why an entry was not composed, when it was not.
void RequireComposed(const EntryRefusal& refused) {
  if (refused.field == nullptr) return;
  Fail(std::string("the ") + refused.field +
       (refused.maxLength > 0
            ? " would be longer than the " + std::to_string(refused.maxLength) +
                  " characters the library reads"
            : " would not read back as given: ':', ',' and ';' separate the entry's fields, and blanks at "
              "their ends are dropped") +
       ": nothing written");
}

// The texts of an entry's fields a command writes: each storable, none with a control character.
void RequireFieldTexts(const std::string& path, const std::vector<const std::string*>& texts) {
  for (const std::string* text : texts) {
    RequireStorableText(path, "\"" + *text + "\"", *text);
    for (char c : *text)
      if (IsTerminalControl(static_cast<unsigned char>(c)))
        Fail("\"" + *text + "\" holds a control character: nothing written");
  }
}

struct AddOptions {
  std::string name;
  std::string protocol;
  std::string host;
  std::string port;
  std::string username;
  std::string description;
  bool askPassword = false;
};

void AddServerAdd(CLI::App& server) {
  auto o = std::make_shared<AddOptions>();
  CLI::App* cmd = server.add_subcommand("add", "Add a server's entry to [Servers]");
  cmd->add_option("NAME", o->name, "the server name")->required();
  cmd->add_option("--protocol", o->protocol, "TCP, PIPE or VXD")
      ->required()
      ->transform(CLI::IsMember({"TCP", "PIPE", "VXD"}, CLI::ignore_case));
  cmd->add_option("--host", o->host, "the host (up to 31 characters; TCP and PIPE need one)");
  cmd->add_option("--port", o->port, "the port (up to 15 characters; TCP and PIPE default to 6001)");
  cmd->add_option("--user", o->username, "the account name (up to 63 characters)");
  cmd->add_flag("--password", o->askPassword,
                "ask for the password (up to 15 characters) on the terminal, twice, without echo");
  cmd->add_option("--description", o->description, "free text shown in the dialog (up to 127 characters)");
  cmd->callback([o] {
    const std::string path = RequireProfilePath();
    RequireServerName(o->name);
    RequireStorableText(path, "the server name", o->name);
    if (o->host.empty() && IsTcpOrPipe(o->protocol.c_str()))
      Fail("a " + o->protocol + " entry needs a host (--host): nothing written", kExitUsage);
    RequireFieldTexts(path, {&o->host, &o->port, &o->username, &o->description});
    RequireNewServer(o->name);  // before the password is asked for nothing
    std::string password = o->askPassword ? AskPassword() : "";
    char entry[kEntryTextSize];
    const EntryTexts fields{o->protocol.c_str(), o->host.c_str(),  o->port.c_str(),
                            o->username.c_str(), password.c_str(), o->description.c_str()};
    const EntryRefusal refused = ComposeConnectionEntry(fields, entry);
    WipeBuffer(password.data(), password.size());
    RequireComposed(refused);
    {
      // The name is looked up again under the writers' lock, taken only now that nobody is asked
      // anything, so that no other writer adds it between the look-up and the write.
      platform::ProfileUpdate update(path.c_str());
      bool made = false;
      try {
        RequireNewServer(o->name);
        made = o->askPassword && MakeOwnerOnlyProfile(path);
        WriteStep(path, kServersSection, o->name, entry);
      } catch (...) {
        if (made) RemoveMadeProfile(path);
        WipeBuffer(entry, sizeof entry);
        throw;
      }
    }
    WipeBuffer(entry, sizeof entry);
    Confirm("added server " + o->name + " to [Servers] in " + path);
    if (!o->askPassword) return;
    std::vector<CheckProblem> exposed;
    CheckPasswordExposure(path, 0, o->name, &exposed);
    for (const CheckProblem& problem : exposed)
      Note("[Servers] " + o->name + ": " + problem.message + "; fix: " + problem.fix);
  });
}

// The [Brontel] keys that name servers: the one-shot, default and application keys, also those that a
// key of empty name hides from the library (they follow a rename all the same).
std::vector<std::string> ServerKeys() {
  std::vector<std::string> keys;
  StringList listed = ListSectionKeys(kBrontelSection, EmptyName::kPassedOver);
  for (int32_t i = 0; i < GetStringListCount(listed); ++i) {
    StringListItemText key(listed, i);
    const std::string name = key.text();
    if (SameTextIgnoringCase(name.c_str(), kDefaultKey) || SameTextIgnoringCase(name.c_str(), kOneShotKey) ||
        ApplicationOfKey(name.c_str()) != nullptr)
      keys.push_back(name);
  }
  FreeStringList(listed);
  return keys;
}

// value with every list item that names from (letter case ignored) replaced by to; the blanks around
// items and the comment from the first ';' stay as they are. False when no item names from.
bool RenameInList(const std::string& value, const std::string& from, const std::string& to,
                  std::string* out) {
  const size_t comment = value.find(';');
  const std::string head = value.substr(0, comment);
  bool renamed = false;
  out->clear();
  size_t start = 0;
  for (;;) {
    const size_t comma = head.find(',', start);
    const std::string item =
        head.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t first = 0;
    size_t last = item.size();
    while (first < last && IsSpaceByte(item[first])) ++first;
    while (last > first && IsSpaceByte(item[last - 1])) --last;
    if (last > first && SameTextIgnoringCase(item.substr(first, last - first).c_str(), from.c_str())) {
      out->append(item, 0, first).append(to).append(item, last, std::string::npos);
      renamed = true;
    } else {
      out->append(item);
    }
    if (comma == std::string::npos) break;
    out->append(",");
    start = comma + 1;
  }
  if (comment != std::string::npos) out->append(value, comment, std::string::npos);
  return renamed;
}

// Whether the list in value (before its comment) has an item that names server (letter case ignored).
bool ListNamesServer(const std::string& value, const std::string& server) {
  std::string unchanged;
  return RenameInList(value, server, server, &unchanged);
}

// A value as stored (comment included), read whole: a value cut to what the library reads would lose
// its end when written back.
std::string StoredValue(const std::string& path, const char* section, const std::string& key) {
  constexpr uint32_t kRoom = 1u << 16;
  std::string value(kRoom, '\0');
  const uint32_t length =
      platform::GetPrivateProfileStringA(section, key.c_str(), "", value.data(), kRoom, path.c_str());
  if (length >= kRoom - 1)
    Fail("[" + std::string(section) + "] " + key + " is too long to rewrite: nothing written");
  value.resize(length);
  return value;
}

void AddServerRemove(CLI::App& server) {
  auto name = std::make_shared<std::string>();
  CLI::App* cmd = server.add_subcommand("remove", "Remove a server's entry from [Servers]");
  cmd->add_option("NAME", *name, "the server name (letter case ignored)")->required();
  cmd->callback([name] {
    const std::string path = RequireProfilePath();
    platform::ProfileUpdate update(path.c_str());
    const std::string listed = SpellingInServers(*name);
    if (listed.empty()) Fail("no server " + *name + " in [Servers]");
    WriteStep(path, kServersSection, listed, nullptr);
    Confirm("removed server " + listed + " from [Servers] in " + path);
    for (const std::string& key : ServerKeys()) {
      if (ListNamesServer(StoredValue(path, kBrontelSection, key), listed))
        Note("[Brontel] " + key + " still names " + listed);
    }
  });
}

void AddServerRename(CLI::App& server) {
  auto names = std::make_shared<std::pair<std::string, std::string>>();
  CLI::App* cmd =
      server.add_subcommand("rename", "Rename a server in [Servers] and in the [Brontel] keys that name it");
  cmd->add_option("OLD", names->first, "the server's name now (letter case ignored)")->required();
  cmd->add_option("NEW", names->second, "its new name")->required();
  cmd->callback([names] {
    const std::string path = RequireProfilePath();
    const std::string& wanted = names->second;
    RequireServerName(wanted);
    RequireStorableText(path, "the server name", wanted);
    platform::ProfileUpdate update(path.c_str());
    const std::string old = SpellingInServers(names->first);
    if (old.empty()) Fail("no server " + names->first + " in [Servers]");
    if (SameTextIgnoringCase(old.c_str(), wanted.c_str()))
      Fail("names are matched without letter case: " + old + " already is " + wanted);
    RequireNewServer(wanted);
    // The entry is renamed where it stands, so that it keeps its place in the dialog's list (the last
    // entry is the one the dialog offers first), together with the [Brontel] keys that name it, as one
    // change of the file: a login never sees a key naming a server that has no entry.
    std::vector<std::pair<std::string, std::string>> keys;  // each [Brontel] key and its renamed value
    for (const std::string& key : ServerKeys()) {
      std::string renamed;
      if (RenameInList(StoredValue(path, kBrontelSection, key), old, wanted, &renamed))
        keys.emplace_back(key, std::move(renamed));
    }
    using Kind = platform::ProfileKeyEdit::Kind;
    std::vector<platform::ProfileKeyEdit> edits{
        {Kind::kRename, kServersSection, old.c_str(), wanted.c_str()}};
    std::string followed;
    for (const auto& [key, value] : keys) {
      edits.push_back({Kind::kWrite, kBrontelSection, key.c_str(), value.c_str()});
      followed += (followed.empty() ? "" : ", ") + key;
    }
    WriteProfileEdits(path, edits, "the file is left as it was");
    Confirm("renamed server " + old + " to " + wanted + " in " + path +
            (followed.empty() ? "" : " (and in [Brontel] " + followed + ")"));
  });
}

void AddServerList(CLI::App& server) {
  auto asJson = std::make_shared<bool>(false);
  CLI::App* cmd =
      server.add_subcommand("list", "List every server of [Servers] in file order, with its entry");
  AddJsonFlag(cmd, asJson.get());
  cmd->callback([asJson] {
    RequireProfilePath();
    StringList names = ListSectionKeys(kServersSection);
    RequireProfileRead(MissingProfile::kNoted);
    json servers = json::array();
    std::vector<std::pair<std::string, std::string>> lines;
    size_t width = 0;
    for (int32_t i = 0; i < GetStringListCount(names); ++i) {
      const std::string name = StringListItemText(names, i).text();
      const std::optional<EntryFacts> entry = ReadEntryFacts(name);
      servers.push_back({{"name", name}, {"entry", entry.has_value() ? json(*entry) : json()}});
      lines.emplace_back(name, entry.has_value() ? entry->text : "(empty)");
      width = std::max(width, name.size());
    }
    FreeStringList(names);
    if (*asJson) {
      PrintJson({{"servers", servers}});
      return;
    }
    for (const auto& [name, text] : lines)
      std::cout << std::left << std::setw(static_cast<int>(width)) << Shown(name) << "  " << Shown(text)
                << '\n';
    if (lines.empty()) Note("no servers in [Servers]");
  });
}

void AddServerShow(CLI::App& server) {
  auto name = std::make_shared<std::string>();
  auto asJson = std::make_shared<bool>(false);
  CLI::App* cmd =
      server.add_subcommand("show", "Show a server's entry and the fields the library reads from it");
  cmd->add_option("NAME", *name, "the server name (letter case ignored)")->required();
  AddJsonFlag(cmd, asJson.get());
  cmd->callback([name, asJson] {
    RequireProfilePath();
    const std::string listed = SpellingInServers(*name);
    if (listed.empty()) Fail("no server " + *name + " in [Servers]");
    const std::optional<EntryFacts> entry = ReadEntryFacts(listed);
    if (*asJson) {
      PrintJson({{"name", listed}, {"entry", entry.has_value() ? json(*entry) : json()}});
      return;
    }
    std::cout << "server: " << Shown(listed) << '\n';
    if (entry.has_value()) {
      PrintText(*entry);
    } else {
      std::cout << "entry: (empty)\n";
    }
  });
}

// The fields server set changes; a field not given keeps what the entry holds.
struct SetOptions {
  std::string name;
  std::optional<std::string> protocol;
  std::optional<std::string> host;
  std::optional<std::string> port;
  std::optional<std::string> username;
  std::optional<std::string> description;
  bool askPassword = false;
  bool noPassword = false;
};

void AddServerSet(CLI::App& server) {
  auto o = std::make_shared<SetOptions>();
  CLI::App* cmd = server.add_subcommand(
      "set", "Change fields of a server's entry in place (the entry keeps its place; other fields stay)");
  cmd->add_option("NAME", o->name, "the server name (letter case ignored)")->required();
  cmd->add_option("--protocol", o->protocol, "TCP, PIPE or VXD")
      ->transform(CLI::IsMember({"TCP", "PIPE", "VXD"}, CLI::ignore_case));
  cmd->add_option("--host", o->host, "the host (up to 31 characters)");
  cmd->add_option("--port", o->port, "the port (up to 15 characters)");
  cmd->add_option("--user", o->username, "the account name (up to 63 characters)");
  CLI::Option* ask = cmd->add_flag("--password", o->askPassword,
                                   "ask for a new password on the terminal, twice, without echo");
  cmd->add_flag("--no-password", o->noPassword, "remove the password")->excludes(ask);
  cmd->add_option("--description", o->description, "free text shown in the dialog (up to 127 characters)");
  cmd->callback([o] {
    const std::string path = RequireProfilePath();
    std::vector<const std::string*> given;
    for (const std::optional<std::string>* field : {&o->host, &o->port, &o->username, &o->description})
      if (field->has_value()) given.push_back(&field->value());
    RequireFieldTexts(path, given);
    if (given.empty() && !o->protocol.has_value() && !o->askPassword && !o->noPassword)
      Fail("nothing to change: give the fields to set (see qlogin server set --help)", kExitUsage);
    if (SpellingInServers(o->name).empty()) Fail("no server " + o->name + " in [Servers]");
    std::string password = o->askPassword ? AskPassword() : "";
    platform::ProfileUpdate update(path.c_str());
    const std::string listed = SpellingInServers(o->name);
    if (listed.empty()) Fail("no server " + o->name + " in [Servers]");
    ConnectionEntry now;
    ParseConnectionEntry(StoredValue(path, kServersSection, listed).c_str(), &now);
    if (!o->askPassword && !o->noPassword) password = now.password;
    const std::string protocol = o->protocol.value_or(now.protocol);
    const std::string host = o->host.value_or(now.host);
    const std::string port = o->port.value_or(now.port);
    const std::string username = o->username.value_or(now.username);
    const std::string description = o->description.value_or(now.description);
    const EntryTexts fields{protocol.c_str(), host.c_str(),     port.c_str(),
                            username.c_str(), password.c_str(), description.c_str()};
    char entry[kEntryTextSize];
    const EntryRefusal refused = ComposeConnectionEntry(fields, entry);
    WipeBuffer(password.data(), password.size());
    WipeBuffer(now.password, sizeof now.password);
    RequireComposed(refused);
    try {
      WriteStep(path, kServersSection, listed, entry);
    } catch (...) {
      WipeBuffer(entry, sizeof entry);
      throw;
    }
    WipeBuffer(entry, sizeof entry);
    Confirm("changed server " + listed + " in [Servers] of " + path + ": " +
            MaskedDisplayText(StoredValue(path, kServersSection, listed)));
  });
}

}  // namespace

void RegisterServerCommands(CLI::App& app) {
  CLI::App* server =
      app.add_subcommand("server", "List, show, add, change, remove or rename the entries of [Servers]");
  server->require_subcommand(1);
  AddServerAdd(*server);
  AddServerRemove(*server);
  AddServerRename(*server);
  AddServerList(*server);
  AddServerShow(*server);
  AddServerSet(*server);
}
