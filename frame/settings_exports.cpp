// Exports that read settings of the profile file for the caller.
#include "qlogin32.h"

extern "C" int QLOGIN_API GetNamespaceMap(char*, int) { return 0; }
extern "C" int QLOGIN_API GetTarvoProfileInt(const char*, const char*, int def) { return def; }
extern "C" int QLOGIN_API GetTarvoProfileString(const char*, const char*, const char*, char*, int) { return 0; }
extern "C" int QLOGIN_API GetBrontelTimeouts(void) { return 0; }
