// A server's entry, read once through the library's reader and parser.
#include "cli/entry_report.h"

#include "cli/decision_report.h"
#include "cli/output.h"
#include "cli/password_mask.h"
#include "entry/connection_entry.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"
#include "profile/profile_value.h"

std::optional<EntryFacts> ReadEntryFacts(const std::string& server) {
  char stored[kValueSize];
  ReadProfileValue(kServersSection, server.c_str(), 1, stored, static_cast<int>(sizeof(stored)));
  if (stored[0] == '\0') return std::nullopt;
  ConnectionEntry e;
  ParseConnectionEntry(stored, &e);
  return EntryFacts{MaskedDisplayText(stored),         e.protocol,   e.host, e.port, e.username,
                    MaskedPassword(e.password, false), e.description};
}

void to_json(nlohmann::ordered_json& doc, const EntryFacts& entry) {
  doc = {{"text", entry.text},
         {"protocol", entry.protocol},
         {"host", entry.host},
         {"port", entry.port},
         {"username", entry.username},
         {"password", entry.password},
         {"description", entry.description}};
}

void PrintText(const EntryFacts& entry) {
  const std::pair<const char*, const std::string*> lines[] = {{"entry", &entry.text},
                                                              {"  protocol", &entry.protocol},
                                                              {"  host", &entry.host},
                                                              {"  port", &entry.port},
                                                              {"  username", &entry.username},
                                                              {"  password", &entry.password},
                                                              {"  description", &entry.description}};
  for (const auto& [label, value] : lines) PrintField(label, *value);
}
