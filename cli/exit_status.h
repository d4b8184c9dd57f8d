// The exit statuses of every qlogin command: one table, shown by --help and the manual page.
#pragma once

enum ExitStatus : int {
  kExitOk = 0,
  kExitFailure = 1,      // the command could not do what was asked (the message says why)
  kExitUsage = 2,        // the command line is wrong: unknown command, option or missing argument
  kExitNotResolved = 3,  // the profile does not settle the connection: the server dialog would ask
  kExitCancelled = 4,    // the person at the terminal cancelled
  kExitNoTerminal = 5,   // there is no terminal to ask on
};

inline constexpr char kExitStatusHelp[] =
    "Exit status:\n"
    "  0  success\n"
    "  1  failure, with the reason on stderr: a file that cannot be read or written, a refused value,\n"
    "     problems found by check, a server without a usable entry (resolve, explain)\n"
    "  2  usage error: unknown command or option, missing or invalid argument\n"
    "  3  not resolved: the profile leaves the choice to the server dialog (resolve, explain)\n"
    "  4  cancelled at the terminal (login, credentials, server add --password)\n"
    "  5  no terminal to ask on (login, credentials, server add --password)\n";
