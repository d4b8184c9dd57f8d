// placeholder
#include "cli/commands.h"

void RegisterProfileCommands(CLI::App&) {}
