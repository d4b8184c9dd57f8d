// Each group of the qlogin tool's subcommands registers itself on the application.
#pragma once
#include <CLI/CLI.hpp>

void RegisterCodecCommands(CLI::App& app);    // encrypt, encode, decode, signature
void RegisterProfileCommands(CLI::App& app);  // path, get, set, unset, timeouts, namespace
void RegisterAdminCommands(CLI::App& app);    // resolve, explain, servers
void RegisterCheckCommand(CLI::App& app);     // check
void RegisterAppCommands(CLI::App& app);      // app list | set | unset
void RegisterServerCommands(CLI::App& app);   // server add | remove | rename
void RegisterLoginCommands(CLI::App& app);    // login, credentials
