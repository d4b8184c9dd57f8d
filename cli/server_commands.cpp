// qlogin server add | remove | rename: a server's entry in [Servers], written through the library's
// provider.
#include "cli/commands.h"

void RegisterServerCommands(CLI::App&) {}
