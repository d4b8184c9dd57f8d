// qlogin: the command-line tool for admins and scripts, on top of the same library code.
#include <cstdlib>

#include "cli/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"qlogin: resolve connections, read and edit KORVA.INI, encode texts and sign files"};
  app.require_subcommand(1);
  RegisterCodecCommands(app);
  RegisterProfileCommands(app);
  RegisterAdminCommands(app);
  RegisterLoginCommands(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return EXIT_SUCCESS;
}
