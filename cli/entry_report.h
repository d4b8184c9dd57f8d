// A server's entry in [Servers] as the commands show it (explain, servers): the stored text's display
// form and the fields the library takes from it, the password masked.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

struct EntryFacts {
  std::string text;  // the display text, password masked
  std::string protocol;
  std::string host;
  std::string port;
  std::string username;
  std::string password;  // masked
  std::string description;
};

// The entry of server as stored (comment included), or nothing when it has none.
std::optional<EntryFacts> ReadEntryFacts(const std::string& server);

void to_json(nlohmann::ordered_json& doc, const EntryFacts& entry);

// "entry: TEXT" and one indented line per field.
void PrintText(const EntryFacts& entry);
