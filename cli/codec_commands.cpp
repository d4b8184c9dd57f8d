// placeholder
#include "cli/commands.h"

void RegisterCodecCommands(CLI::App&) {}
