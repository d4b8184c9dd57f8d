// The two dialogs as the exports see them, on every platform. Each runs the whole dialog call sequence
// (resource module, modal dialog, release) and returns the dialog's result; input and output go
// through the module's exchange buffer. Windows shows the dialog templates, and returns -1 at once
// when the process's window station is not visible; Linux asks on the controlling terminal, and without
// one returns -1 at once: a service or a pipeline never waits.
#pragma once

// Server selection. In: the exchange buffer holds the application name. Returns 1 for OK: the exchange
// buffer holds the chosen entry without its comment (the comment buffer has the comment) and the chosen
// key stands last in "Servers". Returns 2 for Cancel: the exchange buffer is empty, the profile file
// unchanged. Any other value is the failure of the dialog service (-1, or 0 for an invalid owner).
int RunServerDialog(void* owner);

// Credentials. In: the exchange buffer holds the prompt. Returns 1 for OK: the exchange buffer holds
// the upper-case username, a NUL, the six-character password code and a NUL. Returns 2 for Cancel
// (exchange buffer unchanged), or the dialog service's failure value.
int RunCredentialsDialog(void* owner);
