// The differential runner on Linux checks our own provider.
#include "tests/provider/diff_host.h"

const char* HostName() { return "native"; }
