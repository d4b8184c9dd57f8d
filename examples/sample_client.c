/* A sample client of QLOGIN32.dll written the way the old database clients are: it loads the library
 * by name, takes each function by its ordinal and calls it through a __stdcall pointer.
 * Usage: sample_client                       the codecs, the signature of this program, the settings
 *        sample_client APPLICATION [FILE]    and then GetLoginInfo for APPLICATION (and FILE) */
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

typedef int(WINAPI* TextToTextFn)(const char*, char*);
typedef int(WINAPI* GetLoginInfoFn)(HWND, const char*, const char*, uint32_t*, char*, char*, char*);
typedef int(WINAPI* GetNamespaceMapFn)(char*, int);
typedef int(WINAPI* GetTarvoProfileIntFn)(const char*, const char*, int);
typedef uint32_t(WINAPI* GetSignatureFn)(const char*);
typedef int(WINAPI* GetTarvoProfileStringFn)(const char*, const char*, const char*, char*, int);
typedef int(WINAPI* NoArgumentFn)(void);

enum {
  kCodeSize = 7,           /* six code characters and the NUL */
  kTextSize = 256,         /* a profile text: 255 characters and the NUL */
  kNibbleSize = 2 * 8 + 1, /* EncryptNovell of an up to 8-character text: two characters a byte, NUL */
  kConnectSize = 52,       /* GetLoginInfo's connect string */
  kUsernameSize = 64,      /* GetLoginInfo's username */
  kPasswordSize = 16       /* GetLoginInfo's password */
};

static HMODULE library;

/* Any function: the type a function pointer passes through between two casts (FARPROC's return type
 * is int on x86 and INT_PTR on x64, so it cannot be cast to every export's type). */
typedef void (*AnyFn)(void);

/* GetProcAddress by ordinal, as a client that imports by number does. */
static AnyFn Ordinal(WORD ordinal) {
  FARPROC function = GetProcAddress(library, MAKEINTRESOURCEA(ordinal));
  if (function == NULL) {
    printf("QLOGIN32.%u is missing\n", (unsigned)ordinal);
    ExitProcess(1);
  }
  return (AnyFn)function;
}

static void ShowCodecs(void) {
  const char* const words[] = {"abc", "ABC", ""};
  char code[kCodeSize];
  char nibbles[kNibbleSize];
  char decoded[kNibbleSize];
  size_t i;
  TextToTextFn encrypt_fn = (TextToTextFn)Ordinal(1);
  TextToTextFn encrypt_pswd = (TextToTextFn)Ordinal(2);
  TextToTextFn encrypt_novell = (TextToTextFn)Ordinal(10);
  TextToTextFn decrypt_novell = (TextToTextFn)Ordinal(11);
  for (i = 0; i < sizeof words / sizeof words[0]; i++) {
    int result = encrypt_fn(words[i], code);
    printf("  encrypt(\"%s\")%*s = %d, \"%s\"\n", words[i], (int)(28 - strlen(words[i])), "", result, code);
  }
  printf("  %-39s = %d\n", "EncryptPswd(\"abc\")", encrypt_pswd("abc", code));
  printf("  %-39s = %d, \"%s\"\n", "EncryptNovell(\"Az\")", encrypt_novell("Az", nibbles), nibbles);
  printf("  DecryptNovell(\"%s\")%*s = %d, \"%s\"\n", nibbles, (int)(22 - strlen(nibbles)), "",
         decrypt_novell(nibbles, decoded), decoded);
}

static void ShowSettings(void) {
  char text[kTextSize];
  int length;
  GetTarvoProfileStringFn profile_string = (GetTarvoProfileStringFn)Ordinal(8);
  GetTarvoProfileIntFn profile_int = (GetTarvoProfileIntFn)Ordinal(5);
  GetNamespaceMapFn namespace_map = (GetNamespaceMapFn)Ordinal(4);
  NoArgumentFn timeouts = (NoArgumentFn)Ordinal(9);
  length = profile_string("Brontel", "MServer", "(none)", text, (int)sizeof text);
  printf("  %-39s = %d, \"%s\"\n", "GetTarvoProfileString(Brontel, MServer)", length, text);
  printf("  %-39s = %d\n", "GetTarvoProfileInt(Brontel, Readonly)", profile_int("Brontel", "Readonly", 0));
  {
    unsigned packed = (unsigned)timeouts();
    printf("  %-39s = 0x%08X (%u and %u)\n", "GetBrontelTimeouts()", packed, packed & 0xFFFFu, packed >> 16);
  }
  length = namespace_map(text, (int)sizeof text);
  printf("  %-39s = %d, \"%s\"\n", "GetNamespaceMap()", length, text);
}

static void ShowLogin(const char* application, const char* file) {
  char connect[kConnectSize] = "";
  char username[kUsernameSize] = "";
  char password[kPasswordSize] = "";
  uint32_t signature = 0;
  GetLoginInfoFn get_login_info = (GetLoginInfoFn)Ordinal(3);
  int result = get_login_info(NULL, application, file, &signature, connect, username, password);
  printf("  GetLoginInfo(\"%s\")%*s = %d\n", application, (int)(23 - strlen(application)), "", result);
  printf("    connect \"%s\", username \"%s\", password \"%s\", signature %lu\n", connect, username, password,
         (unsigned long)signature);
}

int main(int argc, char** argv) {
  char self[MAX_PATH];
  library = LoadLibraryA("qlogin32.dll");
  if (library == NULL) {
    printf("LoadLibraryA(\"qlogin32.dll\") failed: error %lu\n", (unsigned long)GetLastError());
    return 1;
  }
  GetModuleFileNameA(library, self, sizeof self);
  printf("loaded %s\n", self);
  ShowCodecs();
  GetModuleFileNameA(NULL, self, sizeof self);
  printf("  %-39s = 0x%08lX\n", "GetSignature(this program)",
         (unsigned long)((GetSignatureFn)Ordinal(6))(self));
  ShowSettings();
  if (argc > 1) ShowLogin(argv[1], argc > 2 ? argv[2] : self);
  printf("  %-39s = %d\n", "WEP()", ((NoArgumentFn)Ordinal(12))());
  FreeLibrary(library);
  return 0;
}
