// qlogin encrypt | encode | decode | signature: the codecs and the file signature for scripts.
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/signed_file.h"
#include "codec/file_signature.h"
#include "codec/nibble_codec.h"
#include "codec/password_code.h"

namespace {

// A subcommand that prints what transform makes of its one TEXT argument (a decoded text may hold any
// byte: control characters are shown as '?', as everywhere else).
void AddTextCommand(CLI::App& app, const char* name, const char* help, const char* textHelp,
                    const std::function<std::string(const std::string&)>& transform) {
  auto text = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand(name, help);
  cmd->add_option("TEXT", *text, textHelp)->required();
  cmd->callback([text, transform] { std::cout << Shown(transform(*text)) << '\n'; });
}

std::string EncryptText(const std::string& text) {
  char code[kPasswordCodeSize];
  EncodePassword(text.c_str(), code);
  return code;
}

std::string EncodeText(const std::string& text) {
  std::string out(2 * text.size() + 1, '\0');  // two characters a byte and a NUL
  out.resize(static_cast<size_t>(EncodeNibbles(text.c_str(), out.data())));
  return out;
}

std::string DecodeText(const std::string& text) {
  std::string out(text.size() / 2 + 1, '\0');  // one byte a pair and a NUL
  out.resize(static_cast<size_t>(DecodeNibbles(text.c_str(), out.data())));
  return out;
}

void AddSignature(CLI::App& app) {
  auto path = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand("signature", "Print the sampled signature number of FILE");
  cmd->add_option("FILE", *path, "the file to sign")->required();
  cmd->callback([path] {
    const uint32_t signature = ComputeFileSignature(path->c_str());
    if (signature == 0) RequireSignableFile(*path);
    std::cout << signature << '\n';
  });
}

}  // namespace

void RegisterCodecCommands(CLI::App& app) {
  AddTextCommand(app, "encrypt", "Print the six-character encoded password of TEXT", "the password text",
                 EncryptText);
  AddTextCommand(app, "encode", "Print TEXT in the nibble encoding, two characters '0'..'?' a byte",
                 "the text to encode", EncodeText);
  AddTextCommand(app, "decode", "Print the text that nibble-encoded TEXT stands for, up to its first NUL",
                 "the nibble-encoded text", DecodeText);
  AddSignature(app);
}
