/* qlogin32: the client-side login library.
 * The twelve exported functions, usable from C and C++. On Windows they use the standard Windows
 * calling convention (__stdcall) and are exported from QLOGIN32.dll at fixed ordinals; on Linux they are
 * plain C functions of libqlogin32.so. Texts are 8-bit, NUL-terminated. Output buffers are supplied by
 * the caller at the sizes given below; nothing is ever written beyond them. */
#ifndef QLOGIN32_H
#define QLOGIN32_H

#include <stdint.h>

#ifdef _WIN32
#define QLOGIN_API __stdcall
#else
#define QLOGIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* encrypt (QLOGIN32.1): the six-character encoded password of text (null reads as the empty text)
 * into code: six characters 'A'-'Z', '0'-'9', '_' (the base-37 digits of a 32-bit hash of the text,
 * least significant first) and a NUL, exactly 7 bytes. The code is one-way and depends on letter case.
 * A null code writes nothing. Returns 0. */
int QLOGIN_API encrypt(const char* text, char* code);

/* EncryptPswd (QLOGIN32.2): as encrypt; returns the length of the code, 6 (0 for a null code). */
int QLOGIN_API EncryptPswd(const char* text, char* code);

/* GetLoginInfo (QLOGIN32.3): how and as whom application connects. Stores the signature of file in
 * *signature, and fills connect (at least 52 bytes), username (64) and password (16), each cut to fit.
 * When the profile names a server whose entry gives no connect string, connect is the empty text.
 * On Cancel or failure all three are empty. owner may be null; so may file (no file: the signature is
 * 0) and signature (nothing is stored). Returns 1 when the profile settled the server or the user
 * chose one, 2 on Cancel, or the dialog's failure value: -1 when the dialog cannot be shown (0 for an
 * invalid owner window on Windows).
 * On Linux the choice is offered on the controlling terminal; a process without one (a service, a cron
 * job, a program in the background) gets -1 at once. There -1 nearly always means that the profile did
 * not settle the application's server: no profile file where the library looks (KORVAINI unset, naming
 * a missing folder, or naming the file instead of its folder), or no MServer key giving one server.
 * "qlogin path" and "qlogin explain APPLICATION", run as the same user with the same environment, show
 * which file was read and why it settled nothing.
 * On Windows a process whose window station is not the visible one (a service, a task run without a
 * desktop) gets -1 at once likewise, as does InputUsernamePassword. */
int QLOGIN_API GetLoginInfo(void* owner, const char* application, const char* file, uint32_t* signature,
                            char* connect, char* username, char* password);

/* GetNamespaceMap (QLOGIN32.4): the "Namespace" section of the profile file as key=value pairs in
 * file order joined by ';', each value cut at its first ';' and trimmed, into out of len bytes. A map
 * that does not fit is cut to len - 1 characters, so a result of len - 1 may mean a cut map. Key names
 * appear cut to 31 characters (with the value of the whole key) and the map to 16379 characters.
 * Returns the length written; no section gives the empty text and 0; len < 1 or a null out writes
 * nothing and returns 0. */
int QLOGIN_API GetNamespaceMap(char* out, int len);

/* GetTarvoProfileInt (QLOGIN32.5): the value of key in section of the profile file read as an
 * integer by the system's profile services (GetPrivateProfileIntA), or def when it is absent. */
int QLOGIN_API GetTarvoProfileInt(const char* section, const char* key, int def);

/* GetSignature (QLOGIN32.6): the sampled signature of a file; 0 when it cannot be opened (a missing
 * file, no read access, a directory) or its size and time cannot be read. The signature hashes bits
 * 16-31 of the modification time and single bytes read at even steps between 11.8 % and 61.8 % of the
 * file's size, so its cost does not grow with the file. Files of up to 310 bytes are sampled at every
 * offset of that range (an empty file gives the time alone); files of 505 to 624 bytes at the first 253
 * offsets, all that the sample buffer holds. A read that delivers no byte (the file shrank while it was
 * sampled) ends the sampling: the samples read so far count. */
uint32_t QLOGIN_API GetSignature(const char* path);

/* InputUsernamePassword (QLOGIN32.7): asks for a username and password below prompt (cut to 255
 * characters). On OK (result 1) username (256 bytes hold any; at most 248 characters are kept) gets
 * the upper-case name and code (at least 7 bytes) the encoded password; on Cancel (2) or failure
 * (-1, 0) both are left untouched. owner may be null. On Linux it asks on the controlling terminal
 * (password not echoed); without one the result is -1 at once. */
int QLOGIN_API InputUsernamePassword(void* owner, const char* prompt, char* username, char* code);

/* GetTarvoProfileString (QLOGIN32.8): the value of key in section of the profile file as the system's
 * profile services give it (GetPrivateProfileStringA: no ';' comment is cut), or def when it is
 * absent, into out of size bytes, cut to size - 1 characters. A null key lists the section's keys, each
 * with its NUL and one more NUL after the last. Returns the characters written, terminator not
 * counted; size < 1 or a null out writes nothing and returns 0. */
int QLOGIN_API GetTarvoProfileString(const char* section, const char* key, const char* def, char* out,
                                     int size);

/* GetBrontelTimeouts (QLOGIN32.9): the "Timeout" key of "Brontel" ("first" or "first,second", a ';'
 * comment allowed) packed as first + second * 65536 in 32-bit arithmetic with wrap-around; second is
 * first when there is no ','; a negative number counts as -1 (so "30" gives 0x001E001E, "-1,0" gives
 * -1). Numbers past the 32-bit range count as its limits. 0 when the key is absent or empty. */
int QLOGIN_API GetBrontelTimeouts(void);

/* EncryptNovell (QLOGIN32.10): two characters '0'..'?' per byte of text, high four bits first, into
 * out (twice the length plus 1 bytes; it may be text's own buffer if that is large enough). Returns
 * the length written; a null text or out returns 0 and writes nothing. */
int QLOGIN_API EncryptNovell(const char* text, char* out);

/* DecryptNovell (QLOGIN32.11): the inverse of EncryptNovell into out (half the length plus 1 bytes):
 * each pair of characters gives one byte from their low four bits; an unpaired last character is
 * ignored. Every decoded byte and a NUL are written; returns the length up to the first NUL. A null
 * text or out returns 0 and writes nothing. */
int QLOGIN_API DecryptNovell(const char* text, char* out);

/* WEP (QLOGIN32.12): does nothing and releases nothing; returns 1 on every call. */
int QLOGIN_API WEP(void);

#ifdef __cplusplus
}
#endif

#endif /* QLOGIN32_H */
