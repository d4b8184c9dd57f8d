// The profile check of settings: server keys that name no entry, entries the library cannot use or
// would cut, server names that collide, and settings it would misread. Values come through the
// library's own readers (the profile path points at the checked file); lines from the provider's parse.
#include "cli/profile_check.h"

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "connection/connect_string.h"
#include "connection/resolve.h"
#include "entry/connection_entry.h"
#include "entry/server_keys.h"
#include "platform/platform.h"
#include "platform/profile_text/profile_lines.h"
#include "platform/profile_text/profile_query.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"
#include "profile/profile_path.h"
#include "profile/profile_value.h"
#include "profile/settings.h"
#include "profile/text_routines.h"
#include "ui/offered_servers.h"

using platform::provider::LineKind;
using platform::provider::ParsedProfile;
using platform::provider::SectionSpan;

namespace {

constexpr int32_t kTimeoutMax = 65535;  // each number has 16 bits of the packed value

// One key line of the first section of a name, as the provider lists it.
struct KeyLine {
  int line;
  std::string name;
};

// The key lines of the first section named section, repeats included, in file order.
std::vector<KeyLine> SectionKeyLines(const ParsedProfile& profile, const char* section) {
  std::vector<KeyLine> keys;
  const SectionSpan* span = platform::provider::FindSection(profile, section);
  if (span == nullptr) return keys;
  for (uint32_t i = span->header + 1; i < span->stop; ++i) {
    const platform::provider::Line& line = profile.lines[i];
    if (line.kind == LineKind::kKey && line.nameEnd > line.nameBegin)
      keys.push_back({static_cast<int>(i) + 1, std::string(profile.Name(line))});
  }
  return keys;
}

std::string ReadValue(const char* section, const std::string& key, int keepComment) {
  char value[kValueSize];
  ReadProfileValue(section, key.c_str(), keepComment, value, static_cast<int>(sizeof(value)));
  return value;
}

bool HasEntry(const std::string& server) { return !ReadValue(kServersSection, server, 0).empty(); }

// For each key line, the index of the first line of its name (itself for a first): repeats are found
// in one pass, however many keys the section has.
std::vector<size_t> FirstOfName(const std::vector<KeyLine>& keys) {
  std::unordered_map<std::string, size_t> first;
  std::vector<size_t> firstOf;
  firstOf.reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i)
    firstOf.push_back(first.try_emplace(platform::provider::FoldName(keys[i].name), i).first->second);
  return firstOf;
}

class Checker {
 public:
  Checker(const ParsedProfile& profile, std::vector<CheckProblem>* out) : profile_(profile), out_(out) {}

  // Every server that a [Brontel] key names must have an entry; only an application key may list
  // several, since a list is offered in the dialog for that application alone.
  void ServerKeys() {
    const std::vector<KeyLine> keys = SectionKeyLines(profile_, kBrontelSection);
    const std::vector<size_t> firstOf = FirstOfName(keys);
    for (size_t k = 0; k < keys.size(); ++k) {
      if (firstOf[k] != k) continue;  // a repeat: reported with the lines
      const KeyLine& key = keys[k];
      const std::string value = ReadValue(kBrontelSection, key.name, 0);
      const bool isDefault = SameTextIgnoringCase(key.name.c_str(), kDefaultKey);
      const bool isOneShot = SameTextIgnoringCase(key.name.c_str(), kOneShotKey);
      const char* ofKey = isDefault ? nullptr : ApplicationOfKey(key.name.c_str());
      const bool isApplication = ofKey != nullptr;
      const std::string application = isApplication ? ofKey : "";
      char built[kServerKeySize];
      if (isApplication && !BuildApplicationKey(application.c_str(), built, sizeof built)) {
        Brontel(key, "can never be used: the application name has " + std::to_string(application.size()) +
                         " characters, and no application key is built for a name over " +
                         std::to_string(kServerKeySize - 1 - kApplicationKeyPrefixLength));
        continue;
      }
      if (value.empty() || !(isDefault || isOneShot || isApplication)) continue;
      if (isDefault || isOneShot) {
        if (value.find(',') != std::string::npos) {
          Brontel(key, "holds a list (" + value +
                           "); only an application key can offer a list, here it settles nothing");
        } else if (!HasEntry(value)) {
          Brontel(key, "server " + value + " has no entry in [Servers]");
        }
        continue;
      }
      StringList names = ListOfferedServers(application.c_str());
      for (int32_t i = GetStringListCount(names) - 1; i >= 0; --i) {
        const std::string name = StringListItemText(names, i).text();
        if (name.empty()) {
          Brontel(key, "an empty server name in its list (" + value + ")");
        } else if (!HasEntry(name)) {
          Brontel(key, "server " + name + " has no entry in [Servers]");
        }
      }
      FreeStringList(names);
    }
  }

  // Server names are matched without letter case, so of two that differ only in case the second is
  // never read; and each entry must give the library a connect string without cutting any field.
  void Servers() {
    const std::vector<KeyLine> names = SectionKeyLines(profile_, kServersSection);
    const std::vector<size_t> firstOf = FirstOfName(names);
    for (size_t i = 0; i < names.size(); ++i) {
      const KeyLine& first = names[firstOf[i]];
      if (firstOf[i] == i) {
        Entry(names[i]);
      } else if (names[i].name == first.name) {
        Add(names[i].line, kServersSection, names[i].name,
            "listed again (first on line " + std::to_string(first.line) + "); only the first is read");
      } else {
        Add(names[i].line, kServersSection, names[i].name,
            "differs from " + first.name + " (line " + std::to_string(first.line) +
                ") only in letter case; only the first is ever read");
      }
    }
  }

  // The timeout pair must be one number, or two separated by ',', each fitting its 16 bits.
  void Timeout() {
    const std::string value = ReadValue(kBrontelSection, kTimeoutKey, 0);
    if (value.empty()) return;
    const int line = LineOfKey(profile_, kBrontelSection, kTimeoutKey);
    if (!IsTimeoutForm(value)) {
      Add(line, kBrontelSection, kTimeoutKey, "\"" + value + "\" is not of the form n or n,m");
      return;
    }
    const TimeoutPair pair = ReadTimeouts();
    if (pair.first > kTimeoutMax || pair.second > kTimeoutMax) {
      Add(line, kBrontelSection, kTimeoutKey,
          "\"" + value + "\": a number over " + std::to_string(kTimeoutMax) +
              " does not fit its 16 bits of the packed value, which then reads as other numbers");
    }
  }

  // Readonly is read as a number: a word such as "yes" reads as 0 (or as the number it starts with),
  // which is seldom what was meant.
  void Readonly() {
    const std::string value = ReadValue(kBrontelSection, kReadonlyKey, 0);
    if (value.empty()) return;
    const size_t digits = value.find_first_not_of("0123456789", value[0] == '-' || value[0] == '+' ? 1 : 0);
    if (digits == std::string::npos && value.find_first_of("0123456789") != std::string::npos) return;
    const int32_t read = static_cast<int32_t>(
        platform::GetPrivateProfileIntA(kBrontelSection, kReadonlyKey, 0, GetProfilePath()));
    Add(LineOfKey(profile_, kBrontelSection, kReadonlyKey), kBrontelSection, kReadonlyKey,
        "\"" + value + "\" is no number: it reads as " + std::to_string(read) +
            (read == 0 ? " (Readonly off)" : " (Readonly on)") + "; write 1 or 0");
  }

  // A namespace key is handed on cut to 31 characters.
  void NamespaceKeys() {
    for (const KeyLine& key : SectionKeyLines(profile_, kNamespaceSection)) {
      if (key.name.size() > kNamespaceKeySize - 1) {
        Add(key.line, kNamespaceSection, key.name,
            "the name has " + std::to_string(key.name.size()) + " characters; the map holds only " +
                std::to_string(kNamespaceKeySize - 1));
      }
    }
  }

 private:
  void Add(int line, const char* section, const std::string& key, const std::string& message) {
    out_->push_back({line, section, key, message, ""});
  }
  void Brontel(const KeyLine& key, const std::string& message) {
    Add(key.line, kBrontelSection, key.name, message);
  }

  void Entry(const KeyLine& server) {
    const std::string text = ReadValue(kServersSection, server.name, 1);
    if (text.empty()) {
      Add(server.line, kServersSection, server.name, "the entry is empty");
      return;
    }
    char work[kEntryTextSize];
    EntryFields fields;
    SplitConnectionEntry(text.c_str(), work, &fields);
    ConnectionEntry entry;
    ParseConnectionEntry(text.c_str(), &entry);
    char connect[kConnectSize];
    size_t connectLength = 0;
    if (!BuildConnectString(entry, kAutomaticRules, connect, sizeof connect, &connectLength)) {
      Add(server.line, kServersSection, server.name,
          std::string("protocol \"") + fields.protocol +
              "\" is none of TCP, PIPE, VXD; the library builds no connect string for it");
    } else if (connectLength > kConnectSize - 1) {
      Add(server.line, kServersSection, server.name,
          "the connect string has " + std::to_string(connectLength) + " characters; only the first " +
              std::to_string(kConnectSize - 1) + " are handed on");
    }
    const struct {
      const char* name;
      const char* text;
      size_t width;
    } widths[] = {
        {"protocol", fields.protocol, kProtocolSize},
        {"host", fields.host, kHostSize},
        {"port", fields.port != nullptr ? fields.port : "", kPortSize},
        {"username", fields.username, kUsernameSize},
        {"password", fields.password, kPasswordSize},
        {"description", fields.description, kDescriptionSize},
    };
    for (const auto& field : widths) {
      const size_t length = std::strlen(field.text);
      if (length > field.width - 1) {
        Add(server.line, kServersSection, server.name,
            std::string("the ") + field.name + " has " + std::to_string(length) +
                " characters; only the first " + std::to_string(field.width - 1) + " are kept");
      }
    }
  }

  static bool IsTimeoutForm(const std::string& value) {
    size_t pos = 0;
    auto number = [&] {
      const size_t start = pos;
      while (pos < value.size() && std::isdigit(static_cast<unsigned char>(value[pos]))) ++pos;
      return pos > start;
    };
    auto blanks = [&] {
      while (pos < value.size() && IsSpaceByte(value[pos])) ++pos;
    };
    if (!number()) return false;
    blanks();
    if (pos < value.size() && value[pos] == ',') {
      ++pos;
      blanks();
      if (!number()) return false;
    }
    return pos == value.size();
  }

  const ParsedProfile& profile_;
  std::vector<CheckProblem>* out_;
};

}  // namespace

void CheckProfileSettings(const ParsedProfile& profile, std::vector<CheckProblem>* out) {
  Checker checker(profile, out);
  checker.ServerKeys();
  checker.Servers();
  checker.Timeout();
  checker.Readonly();
  checker.NamespaceKeys();
}
