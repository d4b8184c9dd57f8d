// The report of one login decision (resolve, and the last part of explain): the facts of the
// library's own decision, rendered as text or as JSON from the same struct.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "connection/resolve.h"

// What became of the one-shot key, when it decided.
enum class OneShotFate {
  kNotDeciding,  // no one-shot key decided
  kUsedUp,       // deleted from the file by this decision
  kKeptAsAsked,  // the decision was asked to keep it (OneShotUse::kKeep)
  kNotDeleted,   // to be used up, but the delete failed: it decides the next login too
};

struct DecisionReport {
  std::string application;
  LoginDecision decision;
  bool showPassword = false;
  std::vector<std::string> offered;  // the servers the dialog would offer for a list, in its order
  OneShotFate oneShot = OneShotFate::kNotDeciding;
  std::string oneShotNotDeletedWhy;  // with kNotDeleted: the reason the failed delete gave
};

// Runs the library's decision for application; file is signed unless empty.
DecisionReport DecideFor(const std::string& application, const std::string& file, OneShotUse oneShot,
                         bool showPassword);

// The name of a server key's kind, as JSON gives it ("oneShot", "application", "default"), or null.
const char* SourceName(ServerKeySource source);

// The key of that kind, with its spelling in the file ("the one-shot key MServer..").
std::string SourceKey(const LoginDecision& d);

// Exit status: resolved with a connect string, settled without one (the library would hand back an
// empty connect string: a failure to the admin), or left to the dialog.
int DecisionStatus(const LoginDecision& d);

void to_json(nlohmann::ordered_json& doc, const DecisionReport& report);

// The outputs as GetLoginInfo would hand them on, and on stderr why there is no connection.
void PrintText(const DecisionReport& report);
