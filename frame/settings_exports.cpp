// Exports that read settings of the profile file for the caller. Nothing below throws, but no
// exception may cross into a caller that knows none, so each export catches at its edge.
#include "platform/platform.h"
#include "profile/profile_path.h"
#include "profile/settings.h"
#include "qlogin32.h"

/* GetNamespaceMap (QLOGIN32.4) */
extern "C" int QLOGIN_API GetNamespaceMap(char* out, int len) {
  try {
    return BuildNamespaceMap(out, len);
  } catch (...) {
    return 0;
  }
}

/* GetTarvoProfileInt (QLOGIN32.5) */
extern "C" int QLOGIN_API GetTarvoProfileInt(const char* section, const char* key, int def) {
  try {
    return static_cast<int>(platform::GetPrivateProfileIntA(section, key, def, GetProfilePath()));
  } catch (...) {
    return def;
  }
}

/* GetTarvoProfileString (QLOGIN32.8) */
extern "C" int QLOGIN_API GetTarvoProfileString(const char* section, const char* key, const char* def,
                                                char* out, int size) {
  // A size below 1 is not handed on: as an unsigned size it would read as some 4 GB of buffer.
  if (out == nullptr || size <= 0) return 0;
  try {
    return static_cast<int>(platform::GetPrivateProfileStringA(
        section, key, def, out, static_cast<uint32_t>(size), GetProfilePath()));
  } catch (...) {
    out[0] = '\0';
    return 0;
  }
}

/* GetBrontelTimeouts (QLOGIN32.9) */
extern "C" int QLOGIN_API GetBrontelTimeouts(void) {
  try {
    return ReadPackedTimeouts();
  } catch (...) {
    return 0;
  }
}
