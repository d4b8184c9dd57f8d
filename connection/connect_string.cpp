// One table of the protocols' forms, one procedure for both sets of rules.
#include "connection/connect_string.h"

#include <cstring>

#include "base/text_copy.h"

namespace {

constexpr char kVxdDefaultHost[] = "VBXSERVER";  // the host of a VXD entry that names none

// The connect string forms, in the order the protocol is compared.
struct ConnectForm {
  const char* protocol;
  const char* prefix;
  bool hostAndPort;  // host "[" port "]" follows the prefix; otherwise the host alone
};
constexpr ConnectForm kConnectForms[] = {
    {"TCP", "CN_IPTCP:", true},
    {"PIPE", "CN_NP:", true},
    {"VXD", "CN_VXD:", false},
};

const ConnectForm* FormOf(const char* protocol) {
  for (const ConnectForm& form : kConnectForms) {
    if (std::strcmp(protocol, form.protocol) == 0) return &form;
  }
  return nullptr;
}

}  // namespace

bool BuildConnectString(const ConnectionEntry& entry, const ConnectRules& rules, char* connect, size_t size,
                        size_t* fullLength) {
  const ConnectForm* form = FormOf(entry.protocol);
  size_t wanted = 0;
  if (form == nullptr) {
    if (!rules.otherProtocolAsText) return false;
    wanted = std::strlen(entry.protocol);
    CopyText(connect, size, entry.protocol);
  } else if (form->hostAndPort) {
    const char* port = entry.port[0] != '\0' ? entry.port : rules.emptyPort;
    wanted = std::strlen(form->prefix) + std::strlen(entry.host) + std::strlen(port) + 2;  // "[" and "]"
    CopyText(connect, size, form->prefix);
    AppendText(connect, size, entry.host);
    AppendText(connect, size, "[");
    AppendText(connect, size, port);
    AppendText(connect, size, "]");
  } else {
    const char* host = rules.vxdKeepsHost && entry.host[0] != '\0' ? entry.host : kVxdDefaultHost;
    wanted = std::strlen(form->prefix) + std::strlen(host);
    CopyText(connect, size, form->prefix);
    AppendText(connect, size, host);
  }
  if (fullLength != nullptr) *fullLength = wanted;
  return true;
}
