// The differential runner on Linux checks our own provider.
#include <unistd.h>

#include "tests/provider/diff_host.h"

const char* HostName() { return "native"; }
unsigned long CurrentProcessId() { return static_cast<unsigned long>(getpid()); }
