// A login decision put into words and JSON; nothing here decides.
#include "cli/decision_report.h"

#include <iostream>

#include "cli/output.h"
#include "cli/password_mask.h"
#include "platform/profile_outcome.h"
#include "profile/profile_names.h"
#include "profile/profile_path.h"
#include "ui/offered_servers.h"

namespace {

using json = nlohmann::ordered_json;

const char* OutcomeName(Resolution outcome) {
  switch (outcome) {
    case Resolution::kNoBrontelKeys:
      return "noBrontelKeys";
    case Resolution::kNoServerName:
      return "noServerName";
    case Resolution::kServerList:
      return "serverList";
    case Resolution::kNoEntry:
      return "noEntry";
    case Resolution::kUnknownProtocol:
      return "unknownProtocol";
    case Resolution::kResolved:
      break;
  }
  return "resolved";
}

// Why the decision left the connection unresolved, or why a settled one has no connect string; empty
// for a connection resolved with one.
std::string Reason(const LoginDecision& d, const std::string& application) {
  switch (d.outcome) {
    case Resolution::kNoBrontelKeys:
      return "no keys in [Brontel]: the server dialog would offer every server";
    case Resolution::kNoServerName:
      if (d.source == ServerKeySource::kNone) {
        return "no server name for " + application + ": neither " + kApplicationKeyPrefix + application +
               " nor " + kDefaultKey + " is in [Brontel]";
      }
      return SourceKey(d) + " gives no server name: the server dialog would offer every server";
    case Resolution::kServerList:
      if (d.source == ServerKeySource::kApplication) {
        return SourceKey(d) + " lists several servers (" + d.serverName +
               "): the server dialog would ask the user to choose among them";
      }
      return SourceKey(d) + " holds a list (" + d.serverName +
             "), which only an application key can offer: the server dialog would offer every server";
    case Resolution::kNoEntry:
      return std::string("server ") + d.serverName + " has no entry in [Servers]: no connect string";
    case Resolution::kUnknownProtocol:
      return std::string("protocol \"") + d.entry.protocol + "\" of server " + d.serverName +
             " is none of TCP, PIPE, VXD: no connect string";
    case Resolution::kResolved:
      break;
  }
  return "";
}

json OrNull(const char* text) { return text[0] != '\0' ? json(text) : json(); }

// The one-shot key that decided and what became of it, or null.
json OneShotFacts(const DecisionReport& report) {
  const char* kept = nullptr;
  switch (report.oneShot) {
    case OneShotFate::kNotDeciding:
      return json();
    case OneShotFate::kKeptAsAsked:
      kept = "asked";
      break;
    case OneShotFate::kNotDeleted:
      kept = "notDeleted";
      break;
    case OneShotFate::kUsedUp:
      break;
  }
  return {
      {"key", kOneShotKey},
      {"value", report.decision.oneShotValue},
      {"usedUp", report.oneShot == OneShotFate::kUsedUp},
      {"kept", kept != nullptr ? json(kept) : json()},
      {"reason", report.oneShot == OneShotFate::kNotDeleted ? json(report.oneShotNotDeletedWhy) : json()}};
}

}  // namespace

DecisionReport DecideFor(const std::string& application, const std::string& file, OneShotUse oneShot,
                         bool showPassword) {
  DecisionReport report{application, {}, showPassword, {}, OneShotFate::kNotDeciding, {}};
  DecideLogin(application.c_str(), file.empty() ? nullptr : file.c_str(), oneShot, &report.decision);
  if (report.decision.source == ServerKeySource::kOneShot) {
    if (report.decision.oneShotDeleted) {
      report.oneShot = OneShotFate::kUsedUp;
    } else if (oneShot == OneShotUse::kKeep) {
      report.oneShot = OneShotFate::kKeptAsAsked;
    } else {
      report.oneShot = OneShotFate::kNotDeleted;
      report.oneShotNotDeletedWhy =
          platform::DescribeProfileOutcome(platform::ProfileWriteOutcome(GetProfilePath()));
    }
  }
  if (report.decision.outcome == Resolution::kServerList &&
      report.decision.source == ServerKeySource::kApplication) {
    StringList list = ListOfferedServers(application.c_str());
    for (int32_t i = 0; i < GetStringListCount(list); ++i)
      report.offered.emplace_back(StringListItemText(list, i).text());
    FreeStringList(list);
  }
  return report;
}

const char* SourceName(ServerKeySource source) {
  switch (source) {
    case ServerKeySource::kOneShot:
      return "oneShot";
    case ServerKeySource::kApplication:
      return "application";
    case ServerKeySource::kDefault:
      return "default";
    case ServerKeySource::kNone:
      break;
  }
  return nullptr;
}

std::string SourceKey(const LoginDecision& d) {
  switch (d.source) {
    case ServerKeySource::kOneShot:
      return std::string("the one-shot key ") + kOneShotKey;
    case ServerKeySource::kApplication:
      return std::string("the application key ") + d.applicationKey;
    case ServerKeySource::kDefault:
      return std::string("the default key ") + d.defaultKey;
    case ServerKeySource::kNone:
      break;
  }
  return "no key";
}

int DecisionStatus(const LoginDecision& d) {
  if (ResolutionResult(d.outcome) != 1) return kExitNotResolved;
  return d.outcome == Resolution::kResolved ? kExitOk : kExitFailure;
}

void to_json(json& doc, const DecisionReport& report) {
  const LoginDecision& d = report.decision;
  const bool settled = ResolutionResult(d.outcome) == 1;
  const std::string reason = Reason(d, report.application);
  doc = {{"application", report.application},
         {"result", ResolutionResult(d.outcome)},
         {"outcome", OutcomeName(d.outcome)},
         {"source", SourceName(d.source) != nullptr ? json(SourceName(d.source)) : json()},
         {"oneShot", OneShotFacts(report)},
         {"server", OrNull(d.serverName)},
         {"offered", report.offered.empty() ? json() : json(report.offered)},
         {"signature", d.signatureTaken ? json(d.signature) : json()},
         {"connect", d.outcome == Resolution::kResolved ? json(d.connect) : json()},
         {"connectCut", d.connectCut},
         {"username", settled ? json(d.entry.username) : json()},
         {"password", settled ? json(MaskedPassword(d.entry.password, report.showPassword)) : json()},
         {"passwordShown", report.showPassword},
         {"reason", reason.empty() ? json() : json(reason)}};
}

void PrintText(const DecisionReport& report) {
  const LoginDecision& d = report.decision;
  const bool settled = ResolutionResult(d.outcome) == 1;
  if (d.signatureTaken) PrintField("signature", std::to_string(d.signature));
  if (settled) {
    PrintField("connect string", d.outcome == Resolution::kResolved ? d.connect : "");
    PrintField("username", d.entry.username);
    PrintField("password", MaskedPassword(d.entry.password, report.showPassword));
  }
  if (d.connectCut) Note("the connect string is longer than 51 characters and was cut");
  const std::string reason = Reason(d, report.application);
  if (!settled) {
    Note("not resolved: " + reason);
  } else if (!reason.empty()) {
    Note(reason);
  }
}
