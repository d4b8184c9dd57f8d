// qlogin path | get | set | unset | timeouts | namespace: the profile file as the library sees it. The
// library reports no errors; these commands say on stderr the reason its profile provider gave for a
// failed read or write. Writes go through the platform's profile writer, which serialises them with
// the library's own.
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/password_mask.h"
#include "cli/profile_file.h"
#include "cli/profile_reasons.h"
#include "cli/standard_users.h"
#include "platform/platform.h"
#include "platform/profile_outcome.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"
#include "profile/profile_value.h"
#include "profile/section_keys.h"
#include "profile/settings.h"
#include "profile/text_routines.h"

namespace {

using json = nlohmann::ordered_json;

struct KeyArguments {
  std::string section;
  std::string key;
  std::string value;
  bool asInteger = false;
  int32_t fallback = 0;  // the caller's default of an integer read
  bool json = false;
  bool showPassword = false;
};

// The names of a set or unset: not empty, and read back as given.
void RequireKeyNames(const KeyArguments& args) {
  if (args.section.empty() || args.key.empty()) Fail("the section and key names must not be empty");
  RequireNamesReadBack(args.section, args.key);
}

void AddPath(CLI::App& app) {
  auto asJson = std::make_shared<bool>(false);
  CLI::App* cmd = app.add_subcommand(
      "path",
      "Print which profile file the library uses, why, whether it exists, and what keeps it from being "
      "found (KORVAINI or /etc)");
  AddJsonFlag(cmd, asJson.get());
  cmd->callback([asJson] {
    RequireProfilePath();
    const ProfileLocation location = LocateProfileFile();
    PrintReport(location, *asJson);
    for (const std::string& mistake : location.mistakes) Note(mistake);
    if (!location.mistakes.empty()) Finish(kExitFailure);
    if (!location.missingNote.empty() && !*asJson) Note(location.missingNote);
    // The library writes the file too (a dialog's choice, a one-shot key used up); the writer itself
    // says whether this user's write would go through.
    if (location.kind == PathKind::kFile) {
      const platform::ProfileOutcome write = platform::ProbeProfileWrite(location.path.c_str());
      if (write.Failed()) {
        Note("this user cannot write the file (" + platform::DescribeProfileOutcome(write) +
             "): the library saves no dialog choice for this user, and a one-shot key set there would decide "
             "every login");
      }
    }
    if (const std::string note = StandardUsersWriteNote(location.path); !note.empty()) Note(note);
  });
}

CLI::App* AddKeyCommand(CLI::App& app, const char* name, const char* help, KeyArguments* args) {
  CLI::App* cmd = app.add_subcommand(name, help);
  cmd->add_option("SECTION", args->section, "section name (letter case ignored)")->required();
  cmd->add_option("KEY", args->key, "key name (letter case ignored)")->required();
  return cmd;
}

// A value as a read hands it to the library's callers: the text, or the integer of an integer read.
struct ValueReport {
  std::string section;
  std::string key;
  std::string value;
  std::optional<int32_t> integer;
};

void to_json(json& doc, const ValueReport& report) {
  doc = {{"section", report.section},
         {"key", report.key},
         {"value", report.value},
         {"integer", report.integer.has_value() ? json(*report.integer) : json()}};
}

void PrintText(const ValueReport& report) {
  if (report.integer.has_value()) {
    std::cout << *report.integer << '\n';
  } else {
    std::cout << Shown(report.value) << '\n';
  }
}

void AddGet(CLI::App& app) {
  auto args = std::make_shared<KeyArguments>();
  CLI::App* cmd = AddKeyCommand(
      app, "get", "Print a value as the library reads it: cut at its first ';' and trimmed", args.get());
  CLI::Option* asInteger =
      cmd->add_flag("--int", args->asInteger, "read it as an integer, as GetTarvoProfileInt does");
  CLI::Option* fallback = cmd->add_option("--default", args->fallback,
                                          "with --int: the caller's default, returned for an empty value");
  fallback->needs(asInteger);
  cmd->add_flag("--show-password", args->showPassword,
                "print the password of a [Servers] entry instead of " + std::string(kPasswordMask));
  AddJsonFlag(cmd, &args->json);
  cmd->callback([args, fallback] {
    const std::string path = RequireProfilePath();
    const bool has = SectionHoldsKey(args->section.c_str(), args->key.c_str());
    RequireProfileRead(MissingProfile::kFails);
    if (!has) Fail("no key " + args->key + " in [" + args->section + "]");
    char value[kValueSize];
    ReadProfileValue(args->section.c_str(), args->key.c_str(), 0, value, static_cast<int>(sizeof value));
    // A server's entry is shown with its password masked, as every other command shows it.
    const bool entry = SameTextIgnoringCase(args->section.c_str(), kServersSection);
    ValueReport report{args->section, args->key,
                       entry && !args->showPassword ? MaskedEntryText(value) : value, std::nullopt};
    if (args->asInteger) {
      // An empty value gives the caller's default; without one there is no answer to print.
      ReadProfileValue(args->section.c_str(), args->key.c_str(), 1, value, static_cast<int>(sizeof value));
      if (value[0] == '\0' && fallback->count() == 0)
        Fail(args->key + " in [" + args->section +
             "] is empty: GetTarvoProfileInt returns the caller's default (give it with --default)");
      report.integer = static_cast<int32_t>(platform::GetPrivateProfileIntA(
          args->section.c_str(), args->key.c_str(), args->fallback, path.c_str()));
    }
    PrintReport(report, args->json);
  });
}

void AddSet(CLI::App& app) {
  auto args = std::make_shared<KeyArguments>();
  CLI::App* cmd = AddKeyCommand(
      app, "set", "Set KEY in SECTION to VALUE: in place if it exists, else after the section's last key",
      args.get());
  cmd->add_option("VALUE", args->value, "the value, written as it stands")->required();
  cmd->callback([args] {
    RequireKeyNames(*args);
    const std::string path = RequireProfilePath();
    RequireStorableText(path, "the section name", args->section);
    RequireStorableText(path, "the key name", args->key);
    RequireStorableText(path, "the value", args->value);
    WriteProfileKey(path, args->section, args->key, args->value.c_str());
    const bool entry = SameTextIgnoringCase(args->section.c_str(), kServersSection);
    Confirm("set [" + args->section + "] " + args->key + "=" +
            (entry ? MaskedEntryText(args->value) : args->value) + " in " + path);
  });
}

void AddUnset(CLI::App& app) {
  auto args = std::make_shared<KeyArguments>();
  CLI::App* cmd =
      AddKeyCommand(app, "unset", "Remove KEY from SECTION (nothing to do when it is absent)", args.get());
  cmd->callback([args] {
    RequireKeyNames(*args);
    const std::string path = RequireProfilePath();
    // An absent key leaves the file as it is: no write, so none that could fail or make a file.
    const platform::ProfileUpdate update(path.c_str());
    const bool has = SectionHoldsKey(args->section.c_str(), args->key.c_str());
    RequireProfileRead(MissingProfile::kAllowed);
    if (!has) {
      Confirm("[" + args->section + "] " + args->key + " is not in " + path + ": nothing to remove");
      return;
    }
    WriteProfileKey(path, args->section, args->key, nullptr);
    Confirm("removed [" + args->section + "] " + args->key + " from " + path);
  });
}

std::string Hex32(uint32_t value) {
  std::ostringstream text;
  text << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << value;
  return text.str();
}

// The timeout pair and the packed value GetBrontelTimeouts returns.
struct TimeoutsReport {
  TimeoutPair pair;
  int32_t packed;
};

void to_json(json& doc, const TimeoutsReport& report) {
  const TimeoutPair& pair = report.pair;
  doc = {{"present", pair.present},
         {"first", pair.present ? json(pair.first) : json()},
         {"second", pair.present ? json(pair.second) : json()},
         {"packed", report.packed},
         {"packedHex", Hex32(static_cast<uint32_t>(report.packed))}};
}

void PrintText(const TimeoutsReport& report) {
  if (report.pair.present) {
    std::cout << "first  " << report.pair.first << "\nsecond " << report.pair.second << '\n';
  } else {
    std::cout << "Timeout is not set\n";
  }
  std::cout << "packed " << Hex32(static_cast<uint32_t>(report.packed)) << " (" << report.packed << ")\n";
}

void AddTimeouts(CLI::App& app) {
  auto asJson = std::make_shared<bool>(false);
  CLI::App* cmd = app.add_subcommand("timeouts",
                                     "Print the Timeout of [Brontel] and the packed value "
                                     "GetBrontelTimeouts returns");
  AddJsonFlag(cmd, asJson.get());
  cmd->callback([asJson] {
    RequireProfilePath();
    const TimeoutPair pair = ReadTimeouts();
    RequireProfileRead(MissingProfile::kFails);
    PrintReport(TimeoutsReport{pair, pair.present ? PackTimeouts(pair.first, pair.second) : 0}, *asJson);
  });
}

// The namespace map as GetNamespaceMap returns it.
struct NamespaceReport {
  std::string map;
  int length;
};

void to_json(json& doc, const NamespaceReport& report) {
  doc = {{"map", report.map}, {"length", report.length}};
}

void PrintText(const NamespaceReport& report) { std::cout << Shown(report.map) << '\n'; }

void AddNamespace(CLI::App& app) {
  auto asJson = std::make_shared<bool>(false);
  CLI::App* cmd = app.add_subcommand("namespace", "Print the namespace map GetNamespaceMap returns");
  AddJsonFlag(cmd, asJson.get());
  cmd->callback([asJson] {
    RequireProfilePath();
    auto map = std::make_unique<char[]>(kNamespaceMapSize);
    const int length = BuildNamespaceMap(map.get(), static_cast<int>(kNamespaceMapSize));
    RequireProfileRead(MissingProfile::kFails);
    PrintReport(NamespaceReport{map.get(), length}, *asJson);
  });
}

}  // namespace

void RegisterProfileCommands(CLI::App& app) {
  AddPath(app);
  AddGet(app);
  AddSet(app);
  AddUnset(app);
  AddTimeouts(app);
  AddNamespace(app);
}
