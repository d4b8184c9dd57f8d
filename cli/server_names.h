// Server names as the commands that take them check them: shared by the server and app commands.
#pragma once
#include <string>

// Ends the command unless name reads back as itself wherever a server name is used: as a key of
// [Servers], in a [Brontel] list, and in the dialog's name field.
void RequireServerName(const std::string& name);

// The name of server as [Servers] spells it (letter case ignored in the match), or "" when absent.
std::string SpellingInServers(const std::string& server);
