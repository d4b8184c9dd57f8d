// Exports of the codecs and the file signature, and WEP. The codec functions throw nothing (they are
// noexcept and allocate without exceptions), so the wrappers need no handler of their own.
#include "codec/file_signature.h"
#include "codec/nibble_codec.h"
#include "codec/password_code.h"
#include "qlogin32.h"

/* encrypt (QLOGIN32.1) */
extern "C" int QLOGIN_API encrypt(const char* text, char* code) {
  EncodePassword(text, code);
  return 0;
}

/* EncryptPswd (QLOGIN32.2) */
extern "C" int QLOGIN_API EncryptPswd(const char* text, char* code) {
  if (code == nullptr) return 0;
  encrypt(text, code);
  return static_cast<int>(kPasswordCodeDigits);
}

/* GetSignature (QLOGIN32.6) */
extern "C" uint32_t QLOGIN_API GetSignature(const char* path) { return ComputeFileSignature(path); }

/* EncryptNovell (QLOGIN32.10) */
extern "C" int QLOGIN_API EncryptNovell(const char* text, char* out) { return EncodeNibbles(text, out); }

/* DecryptNovell (QLOGIN32.11) */
extern "C" int QLOGIN_API DecryptNovell(const char* text, char* out) { return DecodeNibbles(text, out); }

/* WEP (QLOGIN32.12) */
extern "C" int QLOGIN_API WEP(void) { return 1; }
