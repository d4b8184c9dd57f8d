// Automatic resolution: settling an application's server from the profile file alone. One decision
// procedure, DecideLogin, serves both the library's path (ResolveLoginFromProfile) and the admin tool,
// which shows the same decision step by step without consuming the one-shot key.
#pragma once
#include <cstddef>
#include <cstdint>

#include "connection/connect_string.h"
#include "entry/connection_entry.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"

// Which "Brontel" key gave the server name.
enum class ServerKeySource { kNone, kOneShot, kApplication, kDefault };

// How the decision ended; the first three leave the connection unresolved (result 2).
enum class Resolution {
  kNoBrontelKeys,    // "Brontel" is missing or has no keys: nothing else was looked at
  kNoServerName,     // no key gave a server name, or the name is empty
  kServerList,       // the name holds ',': a list for the user to choose from
  kNoEntry,          // the server has no entry in "Servers"
  kUnknownProtocol,  // the entry's protocol is none of TCP, PIPE, VXD: no connect string
  kResolved,         // a connect string was built
};

// Whether the decision deletes a non-empty one-shot key (the library) or only reads it (inspection).
enum class OneShotUse { kConsume, kKeep };

struct LoginDecision {
  Resolution outcome;
  ServerKeySource source;
  bool signatureTaken;  // false when "Brontel" had no keys or no file was given
  uint32_t signature;
  char oneShotValue[kValueSize];        // the one-shot key's value, empty when it had none
  bool oneShotDeleted;                  // the key was deleted by this decision
  char applicationKey[kServerKeySize];  // the application key as listed (first), or empty
  char defaultKey[kServerKeySize];      // the default key as listed (first), or empty
  char serverName[kValueSize];          // the name the keys gave, cleaned
  char entryText[kValueSize];           // the server's entry without its comment
  ConnectionEntry entry;                // the entry parsed
  char connect[kConnectSize];           // the connect string when outcome is kResolved
  bool connectCut;                      // the connect string was longer than 51 characters
};

// Runs the automatic resolution for application against the profile file and records every step.
// file is signed (as the library does, before the one-shot key is read) unless it is null.
void DecideLogin(const char* application, const char* file, OneShotUse oneShot, LoginDecision* decision);

// 1 for the outcomes that settle the connection, 2 for the others.
int ResolutionResult(Resolution outcome);

// 1 when the profile names exactly one server for application (outputs written as far as the entry
// allows), 2 when it does not. connect is kConnectSize bytes, username kUsernameSize, password
// kPasswordSize; connect is left untouched when the entry gives no connect string, and nothing but
// the signature is written unless the result is 1. A non-empty one-shot key is deleted.
int ResolveLoginFromProfile(const char* application, const char* file, uint32_t* signature, char* connect,
                            char* username, char* password);
