// Automatic resolution: the one-shot key, then the application key, then the default key give a
// server name; its entry becomes the connect string. DecideLogin records each step; the library's
// ResolveLoginFromProfile only hands the outputs on.
#include "connection/resolve.h"

#include <cstring>

#include "base/text_copy.h"
#include "codec/file_signature.h"
#include "entry/server_keys.h"
#include "platform/platform.h"
#include "profile/profile_names.h"
#include "profile/profile_path.h"
#include "profile/profile_value.h"
#include "profile/section_keys.h"
#include "profile/string_list.h"
#include "profile/text_routines.h"

namespace {

// Reads one "Brontel" value the way every server key is read: comment cut off, trimmed.
void ReadBrontelValue(const char* key, char* dest) {
  ReadProfileValue(kBrontelSection, key, 0, dest, static_cast<int>(kValueSize));
}

// The one-shot key wins when it holds a name; it is deleted before the name is looked at, so a name
// that then turns out to be unusable is gone all the same. Consuming reads it again and deletes it in
// one step under the profile's update lock: of several resolutions that saw it, one takes it and the
// others find it gone. An empty key, the usual case, costs no lock. A key that cannot be deleted (a
// read-only profile) still serves, as on Windows.
void TakeOneShotKey(OneShotUse oneShot, LoginDecision* decision) {
  ReadBrontelValue(kOneShotKey, decision->oneShotValue);
  if (decision->oneShotValue[0] == '\0') return;
  if (oneShot == OneShotUse::kConsume) {
    const platform::ProfileUpdate update(GetProfilePath());
    ReadBrontelValue(kOneShotKey, decision->oneShotValue);
    if (decision->oneShotValue[0] == '\0') return;
    decision->oneShotDeleted =
        platform::WritePrivateProfileStringA(kBrontelSection, kOneShotKey, nullptr, GetProfilePath());
  }
  decision->source = ServerKeySource::kOneShot;
  CopyText(decision->serverName, decision->oneShotValue);
}

// Walks the listed "Brontel" keys: the application key decides as soon as it is met, even when
// empty; a default key met before it is read but overruled; after a one-shot key nothing is read.
// The walk notes how the application and default keys are spelled wherever they stand, for whoever
// shows the decision. Names are compared where they lie, whole, so a listed name of any length is
// handled and never cut into a false match.
void WalkBrontelKeys(StringList keys, const char* application, LoginDecision* decision) {
  char applicationKey[kServerKeySize];
  const bool keyFits = BuildApplicationKey(application, applicationKey, sizeof(applicationKey));
  const int32_t count = GetStringListCount(keys);
  for (int32_t i = 0; i < count; ++i) {
    const StringListItemText listed(keys, i);
    if (keyFits && decision->applicationKey[0] == '\0' &&
        SameTextIgnoringCase(listed.text(), applicationKey)) {
      CopyText(decision->applicationKey, listed.text());
      if (decision->source == ServerKeySource::kOneShot) continue;
      ReadBrontelValue(applicationKey, decision->serverName);
      decision->source = ServerKeySource::kApplication;
    } else if (SameTextIgnoringCase(listed.text(), kDefaultKey)) {
      if (decision->defaultKey[0] == '\0') CopyText(decision->defaultKey, listed.text());
      if (decision->source != ServerKeySource::kNone && decision->source != ServerKeySource::kDefault)
        continue;
      ReadBrontelValue(kDefaultKey, decision->serverName);
      decision->source = ServerKeySource::kDefault;
    }
  }
}

}  // namespace

void DecideLogin(const char* application, const char* file, OneShotUse oneShot, LoginDecision* decision) {
  const platform::ProfileSnapshot snapshot;  // every key and entry from one state of the file
  std::memset(decision, 0, sizeof(*decision));
  decision->outcome = Resolution::kNoBrontelKeys;
  decision->source = ServerKeySource::kNone;

  StringList keys = ListSectionKeys(kBrontelSection);
  if (GetStringListCount(keys) < 0) return;
  decision->signature = ComputeFileSignature(file);  // 0 for a null or unopenable file
  decision->signatureTaken = file != nullptr;
  TakeOneShotKey(oneShot, decision);
  WalkBrontelKeys(keys, application, decision);
  FreeStringList(keys);

  if (decision->serverName[0] == '\0') {
    decision->outcome = Resolution::kNoServerName;
    return;
  }
  if (std::strchr(decision->serverName, ',') != nullptr) {
    decision->outcome = Resolution::kServerList;
    return;
  }
  ReadProfileValue(kServersSection, decision->serverName, 0, decision->entryText,
                   static_cast<int>(kValueSize));
  ParseConnectionEntry(decision->entryText, &decision->entry);
  if (decision->entryText[0] == '\0') {
    decision->outcome = Resolution::kNoEntry;
  } else if (size_t length = 0;
             BuildConnectString(decision->entry, kAutomaticRules, decision->connect, kConnectSize, &length)) {
    decision->outcome = Resolution::kResolved;
    decision->connectCut = length >= kConnectSize;
  } else {
    decision->outcome = Resolution::kUnknownProtocol;
  }
}

int ResolutionResult(Resolution outcome) {
  switch (outcome) {
    case Resolution::kNoEntry:
    case Resolution::kUnknownProtocol:
    case Resolution::kResolved:
      return 1;
    default:
      return 2;
  }
}

int ResolveLoginFromProfile(const char* application, const char* file, uint32_t* signature, char* connect,
                            char* username, char* password) {
  LoginDecision decision;
  DecideLogin(application, file, OneShotUse::kConsume, &decision);
  if (decision.outcome != Resolution::kNoBrontelKeys) *signature = decision.signature;
  const int result = ResolutionResult(decision.outcome);
  if (result != 1) return result;
  if (decision.outcome == Resolution::kResolved) CopyText(connect, kConnectSize, decision.connect);
  CopyText(username, kUsernameSize, decision.entry.username);
  CopyText(password, kPasswordSize, decision.entry.password);
  return result;
}
