// placeholder
#include "cli/commands.h"

void RegisterAdminCommands(CLI::App&) {}
