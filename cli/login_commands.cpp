// placeholder
#include "cli/commands.h"

void RegisterLoginCommands(CLI::App&) {}
