// The profile check: server keys that name no entry, entries the library cannot use or would cut,
// server names that collide, and settings it would misread. Everything but the byte checks goes
// through the library's own readers, so the check sees the file as the library does.
#include "cli/profile_check.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "connection/resolve.h"
#include "entry/connection_entry.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"
#include "profile/profile_path.h"
#include "profile/profile_value.h"
#include "profile/section_keys.h"
#include "profile/settings.h"
#include "profile/text_routines.h"
#include "ui/offered_servers.h"

namespace {

// The names of a section's keys, repeats included.
std::vector<std::string> SectionKeys(const char* section) {
  std::vector<std::string> names;
  StringList list = ListSectionKeys(section);
  names.reserve(static_cast<size_t>(std::max(GetStringListCount(list), int32_t{0})));  // -1: no list
  for (int32_t i = 0; i < GetStringListCount(list); ++i)
    names.emplace_back(StringListItemText(list, i).text());
  FreeStringList(list);
  return names;
}

std::string ReadValue(const char* section, const std::string& key, int keepComment) {
  char value[kValueSize];
  ReadProfileValue(section, key.c_str(), keepComment, value, static_cast<int>(sizeof(value)));
  return value;
}

bool HasEntry(const std::string& server) { return !ReadValue(kServersSection, server, 0).empty(); }

// The application a "Brontel" key belongs to, when it is an application key ("MServer." + name).
bool ApplicationOf(const std::string& key, std::string* application) {
  const size_t prefix = kApplicationKeyPrefixLength;
  if (key.size() < prefix || !SameTextIgnoringCase(key.substr(0, prefix).c_str(), kApplicationKeyPrefix))
    return false;
  *application = key.substr(prefix);
  return true;
}

class Checker {
 public:
  explicit Checker(std::ostream& out) : out_(out) {}
  int problems() const { return problems_; }

  std::ostream& Problem() {
    ++problems_;
    return out_;
  }

  // Every server that a "Brontel" key names must have an entry; only an application key may list
  // several, since a list is offered in the dialog for that application alone.
  void ServerKeys() {
    for (const std::string& key : SectionKeys(kBrontelSection)) {
      const std::string value = ReadValue(kBrontelSection, key, 0);
      std::string application;
      const bool isDefault = SameTextIgnoringCase(key.c_str(), kDefaultKey);
      const bool isOneShot = SameTextIgnoringCase(key.c_str(), kOneShotKey);
      if (value.empty() || (!isDefault && !isOneShot && !ApplicationOf(key, &application))) continue;
      if (isDefault || isOneShot) {
        if (value.find(',') != std::string::npos) {
          Problem() << "[Brontel] " << key << ": holds a list (" << value
                    << "); only an application key can offer a list, here it settles nothing\n";
        } else if (!HasEntry(value)) {
          Problem() << "[Brontel] " << key << ": server " << value << " has no entry in [Servers]\n";
        }
        continue;
      }
      StringList names = ListOfferedServers(application.c_str());
      for (int32_t i = GetStringListCount(names) - 1; i >= 0; --i) {
        const std::string name = StringListItemText(names, i).text();
        if (name.empty()) {
          Problem() << "[Brontel] " << key << ": an empty server name in its list (" << value << ")\n";
        } else if (!HasEntry(name)) {
          Problem() << "[Brontel] " << key << ": server " << name << " has no entry in [Servers]\n";
        }
      }
      FreeStringList(names);
    }
  }

  // Server names are matched without letter case, so of two that differ only in case the second is
  // never read; and each entry must give the library a connect string without cutting any field.
  void Servers() {
    const std::vector<std::string> names = SectionKeys(kServersSection);
    for (size_t i = 0; i < names.size(); ++i) {
      bool repeated = false;
      for (size_t j = 0; j < i && !repeated; ++j) {
        if (!SameTextIgnoringCase(names[i].c_str(), names[j].c_str())) continue;
        repeated = true;
        if (names[i] == names[j]) {
          Problem() << "[Servers] " << names[i] << ": listed twice; only the first is read\n";
        } else {
          Problem() << "[Servers] " << names[j] << " and " << names[i]
                    << " differ only in letter case; only the first is ever read\n";
        }
      }
      if (!repeated) Entry(names[i]);
    }
  }

  // The timeout pair must be one number, or two separated by ','.
  void Timeout() {
    const std::string value = ReadValue(kBrontelSection, kTimeoutKey, 0);
    if (!value.empty() && !IsTimeoutForm(value)) {
      Problem() << "[Brontel] " << kTimeoutKey << ": \"" << value << "\" is not of the form n or n,m\n";
    }
  }

  // A namespace key is handed on cut to 31 characters.
  void NamespaceKeys() {
    for (const std::string& key : SectionKeys(kNamespaceSection)) {
      if (key.size() > kNamespaceKeySize - 1) {
        Problem() << "[Namespace] " << key << ": the name has " << key.size()
                  << " characters; the map holds only " << kNamespaceKeySize - 1 << '\n';
      }
    }
  }

 private:
  void Entry(const std::string& server) {
    const std::string text = ReadValue(kServersSection, server, 1);
    if (text.empty()) {
      Problem() << "[Servers] " << server << ": the entry is empty\n";
      return;
    }
    char work[kEntryTextSize];
    EntryFields fields;
    SplitConnectionEntry(text.c_str(), work, &fields);
    ConnectionEntry entry;
    ParseConnectionEntry(text.c_str(), &entry);
    char connect[kConnectSize];
    size_t connectLength = 0;
    if (!BuildConnectString(entry, connect, &connectLength)) {
      Problem() << "[Servers] " << server << ": protocol \"" << fields.protocol
                << "\" is none of TCP, PIPE, VXD; the library builds no connect string for it\n";
    } else if (connectLength > kConnectSize - 1) {
      Problem() << "[Servers] " << server << ": the connect string has " << connectLength
                << " characters; only the first " << kConnectSize - 1 << " are handed on\n";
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
        Problem() << "[Servers] " << server << ": the " << field.name << " has " << length
                  << " characters; only the first " << field.width - 1 << " are kept\n";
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

  std::ostream& out_;
  int problems_ = 0;
};

}  // namespace

int CheckProfile(std::ostream& out) {
  const char* path = GetProfilePath();
  int problems = CheckProfileBytes(path, out);
  Checker checker(out);
  checker.ServerKeys();
  checker.Servers();
  checker.Timeout();
  checker.NamespaceKeys();
  problems += checker.problems();
  if (problems == 0) {
    out << "no problems found in " << path << '\n';
  } else {
    out << problems << (problems == 1 ? " problem" : " problems") << " in " << path << '\n';
  }
  return problems;
}
