// Messages, terminal-safe text and JSON output of the qlogin tool.
#include "cli/output.h"

#include <iostream>

#include "base/terminal_text.h"

void Fail(const std::string& message, int status) {
  Note(message);
  throw CLI::RuntimeError(status);
}

void Finish(int status) { throw CLI::RuntimeError(status); }

void Confirm(const std::string& text) { std::cout << Shown(text) << '\n'; }

void Note(const std::string& text) {
  std::cout.flush();
  std::cerr << "qlogin: " << Shown(text) << '\n';
}

std::string Shown(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) c = c == '\n' ? '?' : ShownOnTerminal(c);
  return shown;
}

void PrintField(const std::string& label, const std::string& value) {
  std::cout << label << ':' << (value.empty() ? "" : " ") << Shown(value) << '\n';
}

void PrintJson(const nlohmann::ordered_json& doc) {
  std::cout << doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

CLI::Option* AddJsonFlag(CLI::App* cmd, bool* json) {
  return cmd->add_flag("--json", *json, "print one JSON document on stdout instead of the text");
}
