// What every qlogin command prints through: messages on stderr, profile text made safe for a terminal,
// and JSON documents on stdout.
#pragma once
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "cli/exit_status.h"

// Prints "qlogin: message" on stderr (after what stdout holds so far) and ends the command with status.
[[noreturn]] void Fail(const std::string& message, int status = kExitFailure);

// Ends the command with status and no further word (the output already said it).
[[noreturn]] void Finish(int status);

// The one line on stdout that says what a command changed, so that no change goes without a word.
void Confirm(const std::string& text);

// A note on stderr for the reader of the output, kept in order with what stdout has printed so far.
void Note(const std::string& text);

// Text from a profile or the command line as a terminal may be shown it on one line: control characters
// as '?', as the dialogs show them, and a line break too, so that a name cannot begin a line of its own
// (a forged "FILE:LINE:" of check).
std::string Shown(std::string_view text);

// One "label: value" line on stdout, the value made safe; an empty value leaves no blank at the end.
void PrintField(const std::string& label, const std::string& value);

// Prints doc on stdout, indented; bytes that are not UTF-8 (a profile in a Windows code page) become
// U+FFFD rather than failing the output.
void PrintJson(const nlohmann::ordered_json& doc);

// Prints a command's report: one JSON document with --json, else its text (each report type has a
// to_json and a PrintText, so the two outputs are made from the same facts).
template <class Report>
void PrintReport(const Report& report, bool json) {
  if (json) {
    PrintJson(nlohmann::ordered_json(report));
  } else {
    PrintText(report);
  }
}

// Adds --json to a command: "print one JSON document on stdout instead of the text".
CLI::Option* AddJsonFlag(CLI::App* cmd, bool* json);
