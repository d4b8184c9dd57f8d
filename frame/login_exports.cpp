// Exports that settle a connection and ask for credentials.
#include "qlogin32.h"

extern "C" int QLOGIN_API GetLoginInfo(void*, const char*, const char*, uint32_t*, char*, char*, char*) { return -1; }
extern "C" int QLOGIN_API InputUsernamePassword(void*, const char*, char*, char*) { return -1; }
