// Composing a connection entry and proving it by parsing it back.
#include "entry/entry_compose.h"

#include <cstring>
#include <string>

#include "base/text_copy.h"
#include "profile/text_routines.h"

namespace {

constexpr char kDescriptionSeparator[] = " ; ";

struct Field {
  const char* name;
  const char* given;
  const char* read;  // what the parser made of it
  size_t width;
};

}  // namespace

EntryRefusal ComposeConnectionEntry(const EntryTexts& fields, char* out) {
  out[0] = '\0';
  std::string text = fields.protocol;
  const bool hasAccount = fields.username[0] != '\0' || fields.password[0] != '\0';
  if (fields.host[0] != '\0' || fields.port[0] != '\0' || hasAccount) {
    text.append(":").append(fields.host);
    if (fields.port[0] != '\0') text.append(",").append(fields.port);
  }
  if (hasAccount) text.append(":").append(fields.username);
  if (fields.password[0] != '\0') text.append(":").append(fields.password);
  if (fields.description[0] != '\0') text.append(kDescriptionSeparator).append(fields.description);

  ConnectionEntry entry;
  ParseConnectionEntry(text.c_str(), &entry);
  const bool serverReached =
      fields.host[0] != '\0' || hasAccount;  // the parser then supplies a TCP or PIPE port
  const bool defaultPort = fields.port[0] == '\0' && serverReached && IsTcpOrPipe(fields.protocol);
  const Field checked[] = {
      {"protocol", fields.protocol, entry.protocol, kProtocolSize},
      {"host", fields.host, entry.host, kHostSize},
      {"port", defaultPort ? kDefaultPort : fields.port, entry.port, kPortSize},
      {"username", fields.username, entry.username, kUsernameSize},
      {"password", fields.password, entry.password, kPasswordSize},
      {"description", fields.description, entry.description, kDescriptionSize},
  };
  for (const Field& field : checked) {
    if (std::strlen(field.given) > field.width - 1) return {field.name, field.width - 1};
  }
  // Fields that fit can still make a text longer than a read takes, and the parse of that would be cut.
  if (text.size() > kEntryTextSize - 1) return {"entry", kEntryTextSize - 1};
  for (const Field& field : checked) {
    if (!SameTextIgnoringCase(field.given, field.read) ||
        (field.read != entry.protocol && std::strcmp(field.given, field.read) != 0))
      return {field.name, 0};
  }
  CopyText(out, kEntryTextSize, text.c_str());
  return {};
}
