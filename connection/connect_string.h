// The connect string of a connection entry. The automatic resolution and the server dialog build it by
// one procedure and differ only in three rules, which are data here.
#pragma once
#include <cstddef>

#include "entry/connection_entry.h"

inline constexpr size_t kConnectSize = 52;  // GetLoginInfo's connect string: 51 characters and a NUL

struct ConnectRules {
  const char* emptyPort;     // the port put in when the entry's is empty (after a ',')
  bool vxdKeepsHost;         // a VXD entry gives its own host (else always "VBXSERVER")
  bool otherProtocolAsText;  // any other protocol gives its own text (else no connect string)
};
// Settled by the profile file: "6001" for an empty port, a VXD entry's own host, no connect string
// for an unknown protocol.
inline constexpr ConnectRules kAutomaticRules{kDefaultPort, true, false};
// Chosen in the dialog: the port exactly as written, "CN_VXD:VBXSERVER" for any VXD entry, any other
// protocol (the empty one too) as its own text.
inline constexpr ConnectRules kInteractiveRules{"", false, true};

// The connect string of entry (its protocol upper case, as parsed) into connect (size bytes, cut to
// fit): "CN_IPTCP:" or "CN_NP:" host "[" port "]" for TCP and PIPE, "CN_VXD:" and a host for VXD.
// fullLength, unless null, receives the uncut length. False, with connect untouched, when the rules
// give no connect string.
bool BuildConnectString(const ConnectionEntry& entry, const ConnectRules& rules, char* connect, size_t size,
                        size_t* fullLength);
