// qlogin: the command-line tool for admins and scripts, on top of the same library code.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "cli/commands.h"
#include "qlogin32_version.h"

namespace {

int Run(int argc, char** argv) {
  CLI::App app{"qlogin: resolve connections, read and edit KORVA.INI, encode texts and sign files"};
  app.set_version_flag("--version", "qlogin " QL_VERSION_TEXT, "Print the version and exit");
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

}  // namespace

int main(int argc, char** argv) {
  // Out of memory, or a stream failure in a command: a message and a failure status, not an abort.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qlogin: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "qlogin: unexpected failure\n");
  }
  return EXIT_FAILURE;
}
