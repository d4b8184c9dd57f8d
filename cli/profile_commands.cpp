// qlogin path | get | set | unset | timeouts | namespace: the profile file as the library sees it. The
// library reports no errors; these commands say on stderr the reason its profile provider gave for a
// failed read or write. Writes go through the platform's profile writer, which serialises them with
// the library's own.

#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/profile_location.h"
#include "cli/profile_reasons.h"
#include "platform/platform.h"
#include "profile/profile_limits.h"
#include "profile/profile_path.h"
#include "profile/profile_value.h"
#include "profile/section_keys.h"
#include "profile/settings.h"

namespace {

// The profile path, or a failure that says why the library uses none.
std::string LocatedProfile() {
  std::string path = GetProfilePath();
  if (!path.empty()) return path;
  if (std::getenv("KORVAINI") != nullptr) {
    Fail("KORVAINI names a folder too long for the profile path (a path holds at most " +
         std::to_string(kPathSize - 1) + " characters): the library reads no profile file");
  }
  Fail("the default folder cannot be had: the library reads no profile file");
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

struct KeyArguments {
  std::string section;
  std::string key;
  std::string value;
  bool asInteger = false;
  int32_t fallback = 0;  // the caller's default of an integer read
};

void Write(const std::string& path, const std::string& section, const std::string& key, const char* value) {
  if (!platform::WritePrivateProfileStringA(section.c_str(), key.c_str(), value, path.c_str()))
    FailProfileWrite(path);
}

// The names of a set or unset: not empty, and read back as given.
void RequireKeyNames(const KeyArguments& args) {
  if (args.section.empty() || args.key.empty()) Fail("the section and key names must not be empty");
  RequireNamesReadBack(args.section, args.key);
}

void AddPath(CLI::App& app) {
  auto json = std::make_shared<bool>(false);
  CLI::App* cmd = app.add_subcommand(
      "path",
      "Print which profile file the library uses, why, whether it exists, and what keeps it from being "
      "found (KORVAINI or /etc)");
  AddJsonFlag(cmd, json.get());
  cmd->callback([json] {
    const ProfileLocation location = InspectProfileLocation(LocatedProfile());
    if (*json) {
      PrintJson({{"path", location.path},
                 {"source", location.fromVariable ? "KORVAINI" : "default"},
                 {"folder", FolderOf(location.path)},
                 {"exists", location.exists},
                 {"problems", location.mistakes}});
    } else {
      std::cout << Shown(location.path) << '\n';
      if (location.fromVariable) {
        std::cout << "from KORVAINI (" << Shown(location.variable) << ")\n";
      } else {
        std::cout << "from the default folder " << FolderOf(location.path) << " (KORVAINI is not set)\n";
      }
      std::cout << (location.exists ? "the file exists\n" : "the file does not exist\n");
    }
    for (const std::string& mistake : location.mistakes) Note(mistake);
    if (!location.mistakes.empty()) Finish(kExitFailure);
    if (!location.missingNote.empty() && !*json) Note(location.missingNote);
  });
}

CLI::App* AddKeyCommand(CLI::App& app, const char* name, const char* help, KeyArguments* args) {
  CLI::App* cmd = app.add_subcommand(name, help);
  cmd->add_option("SECTION", args->section, "section name (letter case ignored)")->required();
  cmd->add_option("KEY", args->key, "key name (letter case ignored)")->required();
  return cmd;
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
  cmd->callback([args, fallback] {
    const std::string path = LocatedProfile();
    const bool has = SectionHoldsKey(args->section.c_str(), args->key.c_str());
    RequireProfileRead(MissingProfile::kFails);
    if (!has) Fail("no key " + args->key + " in [" + args->section + "]");
    char value[kValueSize];
    ReadProfileValue(args->section.c_str(), args->key.c_str(), 1, value, static_cast<int>(sizeof value));
    if (args->asInteger) {
      // An empty value gives the caller's default; without one there is no answer to print.
      if (value[0] == '\0' && fallback->count() == 0)
        Fail(args->key + " in [" + args->section +
             "] is empty: GetTarvoProfileInt returns the caller's default (give it with --default)");
      std::cout << static_cast<int32_t>(platform::GetPrivateProfileIntA(
                       args->section.c_str(), args->key.c_str(), args->fallback, path.c_str()))
                << '\n';
      return;
    }
    ReadProfileValue(args->section.c_str(), args->key.c_str(), 0, value, static_cast<int>(sizeof value));
    std::cout << Shown(value) << '\n';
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
    Write(LocatedProfile(), args->section, args->key, args->value.c_str());
  });
}

void AddUnset(CLI::App& app) {
  auto args = std::make_shared<KeyArguments>();
  CLI::App* cmd =
      AddKeyCommand(app, "unset", "Remove KEY from SECTION (nothing to do when it is absent)", args.get());
  cmd->callback([args] {
    RequireKeyNames(*args);
    const std::string path = LocatedProfile();
    // An absent key leaves the file as it is: no write, so none that could fail or make a file.
    const platform::ProfileUpdate update(path.c_str());
    const bool has = SectionHoldsKey(args->section.c_str(), args->key.c_str());
    RequireProfileRead(MissingProfile::kAllowed);
    if (has) Write(path, args->section, args->key, nullptr);
  });
}

std::string Hex32(uint32_t value) {
  std::ostringstream text;
  text << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << value;
  return text.str();
}

void AddTimeouts(CLI::App& app) {
  auto json = std::make_shared<bool>(false);
  CLI::App* cmd = app.add_subcommand("timeouts",
                                     "Print the Timeout of [Brontel] and the packed value "
                                     "GetBrontelTimeouts returns");
  AddJsonFlag(cmd, json.get());
  cmd->callback([json] {
    LocatedProfile();
    const TimeoutPair pair = ReadTimeouts();
    RequireProfileRead(MissingProfile::kFails);
    const int32_t packed = pair.present ? PackTimeouts(pair.first, pair.second) : 0;
    if (*json) {
      PrintJson({{"present", pair.present},
                 {"first", pair.present ? nlohmann::ordered_json(pair.first) : nlohmann::ordered_json()},
                 {"second", pair.present ? nlohmann::ordered_json(pair.second) : nlohmann::ordered_json()},
                 {"packed", packed},
                 {"packedHex", Hex32(static_cast<uint32_t>(packed))}});
      return;
    }
    if (pair.present) {
      std::cout << "first  " << pair.first << "\nsecond " << pair.second << '\n';
    } else {
      std::cout << "Timeout is not set\n";
    }
    std::cout << "packed " << Hex32(static_cast<uint32_t>(packed)) << " (" << packed << ")\n";
  });
}

void AddNamespace(CLI::App& app) {
  auto json = std::make_shared<bool>(false);
  CLI::App* cmd = app.add_subcommand("namespace", "Print the namespace map GetNamespaceMap returns");
  AddJsonFlag(cmd, json.get());
  cmd->callback([json] {
    LocatedProfile();
    auto map = std::make_unique<char[]>(kNamespaceMapSize);
    const int length = BuildNamespaceMap(map.get(), static_cast<int>(kNamespaceMapSize));
    RequireProfileRead(MissingProfile::kFails);
    if (*json) {
      PrintJson({{"map", map.get()}, {"length", length}});
      return;
    }
    std::cout << Shown(map.get()) << '\n';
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
