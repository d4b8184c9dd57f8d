// Exports of the codecs and the file signature, and WEP.
#include "qlogin32.h"

/* WEP (QLOGIN32.12) */
extern "C" int QLOGIN_API WEP(void) { return 1; }

extern "C" int QLOGIN_API encrypt(const char*, char*) { return 0; }
extern "C" int QLOGIN_API EncryptPswd(const char*, char*) { return 0; }
extern "C" uint32_t QLOGIN_API GetSignature(const char*) { return 0; }
extern "C" int QLOGIN_API EncryptNovell(const char*, char*) { return 0; }
extern "C" int QLOGIN_API DecryptNovell(const char*, char*) { return 0; }
