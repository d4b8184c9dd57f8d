// QLOGIN32.dll as a legacy client uses it: loaded by name, functions taken by ordinal (and by name),
// called through __stdcall pointers. Uses only the public header, system headers and the tests' helpers.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#ifdef __i386__
#include "checked_call.h"
#endif
#include "qlogin32.h"
#include "tests/support/file_bytes.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/library_exports.h"
#include "tests/support/profile_folder.h"

namespace {

// The export table as clients know it: name, frozen ordinal, and the number of 32-bit arguments that
// the function removes from the stack.
struct ExportRow {
  const char* name;
  WORD ordinal;
  int argCount;
};
constexpr ExportRow kExports[] = {
    {"encrypt", 1, 2},
    {"EncryptPswd", 2, 2},
    {"GetLoginInfo", 3, 7},
    {"GetNamespaceMap", 4, 2},
    {"GetTarvoProfileInt", 5, 3},
    {"GetSignature", 6, 1},
    {"InputUsernamePassword", 7, 4},
    {"GetTarvoProfileString", 8, 5},
    {"GetBrontelTimeouts", 9, 0},
    {"EncryptNovell", 10, 2},
    {"DecryptNovell", 11, 2},
    {"WEP", 12, 0},
};
constexpr int kExportCount = sizeof kExports / sizeof kExports[0];

// The header must declare each export as the __stdcall function the table above describes: a client
// that calls through these pointer types pops exactly what the DLL expects.
static_assert(std::is_same_v<decltype(&encrypt), int(__stdcall*)(const char*, char*)>);
static_assert(std::is_same_v<decltype(&EncryptPswd), int(__stdcall*)(const char*, char*)>);
static_assert(std::is_same_v<decltype(&GetLoginInfo), int(__stdcall*)(void*, const char*, const char*,
                                                                      uint32_t*, char*, char*, char*)>);
static_assert(std::is_same_v<decltype(&GetNamespaceMap), int(__stdcall*)(char*, int)>);
static_assert(std::is_same_v<decltype(&GetTarvoProfileInt), int(__stdcall*)(const char*, const char*, int)>);
static_assert(std::is_same_v<decltype(&GetSignature), uint32_t(__stdcall*)(const char*)>);
static_assert(
    std::is_same_v<decltype(&InputUsernamePassword), int(__stdcall*)(void*, const char*, char*, char*)>);
static_assert(std::is_same_v<decltype(&GetTarvoProfileString),
                             int(__stdcall*)(const char*, const char*, const char*, char*, int)>);
static_assert(std::is_same_v<decltype(&GetBrontelTimeouts), int(__stdcall*)()>);
static_assert(std::is_same_v<decltype(&EncryptNovell), int(__stdcall*)(const char*, char*)>);
static_assert(std::is_same_v<decltype(&DecryptNovell), int(__stdcall*)(const char*, char*)>);
static_assert(std::is_same_v<decltype(&WEP), int(__stdcall*)()>);

constexpr char kApplication[] = "DllClient";  // settled by the test profile: no dialog ever shows
constexpr char kServerEntry[] = "TCP:db1,1972:dbuser:secret ; test server";
constexpr size_t kSignedFileSize = 1000;  // large enough that the signature samples it (311 bytes and up)

// Output buffers of the sizes the header promises.
constexpr size_t kConnectSize = 52;   // GetLoginInfo's connect string
constexpr size_t kUsernameSize = 64;  // GetLoginInfo's username
constexpr size_t kPasswordSize = 16;  // GetLoginInfo's password
constexpr size_t kTextSize = 256;     // profile texts: 255 characters and the NUL
constexpr size_t kCodeSize = 7;       // six code characters and the NUL

class DllClient : public ::testing::Test {
 protected:
  // The program's profile folder holds the profile file and the signed file; KORVAINI names it before
  // the library first looks for its profile.
  static void SetUpTestSuite() {
    profile_ = ProfileFile();
    const std::string app_key = std::string("MServer.") + kApplication;
    ASSERT_TRUE(WritePrivateProfileStringA("Brontel", app_key.c_str(), "ONE", profile_.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Brontel", "Timeout", "30,90", profile_.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Servers", "ONE", kServerEntry, profile_.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Namespace", "alpha", "1", profile_.c_str()));
    signed_ = ProfileFolder() + "\\signed.bin";
    std::string bytes(kSignedFileSize, '\0');
    for (size_t i = 0; i < kSignedFileSize; ++i) bytes[i] = static_cast<char>(i * 7 % 251 + 1);
    ASSERT_TRUE(WriteFileBytes(signed_, bytes));
  }

  static std::string profile_;
  static std::string signed_;
};
std::string DllClient::profile_;
std::string DllClient::signed_;

#ifdef __i386__
// The stack discipline of the 32-bit calling convention. x86-64 has one calling convention, in which
// the caller removes what it pushed, so the 64-bit DLL has nothing of the kind to get wrong.
uint32_t Arg(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

TEST_F(DllClient, FindsEveryExportByOrdinalAndByName) {
  LoadedLibrary library;
  ASSERT_NE(library.module(), nullptr) << "LoadLibraryA(\"qlogin32.dll\") failed: " << GetLastError();
  for (const ExportRow& row : kExports) {
    SCOPED_TRACE(row.name);
    FARPROC by_ordinal = GetProcAddress(library.module(), MAKEINTRESOURCEA(row.ordinal));
    FARPROC by_name = GetProcAddress(library.module(), row.name);
    ASSERT_NE(by_ordinal, nullptr);
    EXPECT_EQ(by_ordinal, by_name);
  }
}

TEST_F(DllClient, ExportsNothingBeyondTheTable) {
  LoadedLibrary library;
  ASSERT_NE(library.module(), nullptr);
  // Decorated or re-cased names would mean the table was built from the wrong spellings; ordinal 13 and
  // the entry point must not be reachable at all.
  const char* absent[] = {"_encrypt@8", "encrypt@8", "Encrypt",   "GETLOGININFO",
                          "_WEP@0",     "DllMain",   "DllMain@12"};
  for (const char* name : absent) {
    SCOPED_TRACE(name);
    EXPECT_EQ(GetProcAddress(library.module(), name), nullptr);
  }
  EXPECT_EQ(GetProcAddress(library.module(), MAKEINTRESOURCEA(kExportCount + 1)), nullptr);
}

TEST_F(DllClient, EveryExportPopsItsArgumentsAtAnyStackAlignment) {
  LoadedLibrary library;
  ASSERT_NE(library.module(), nullptr);
  GuardedBuffer code(kCodeSize, GuardedBuffer::kSentinel);
  GuardedBuffer text(kTextSize, GuardedBuffer::kSentinel);
  GuardedBuffer connect(kConnectSize, GuardedBuffer::kSentinel);
  GuardedBuffer username(kUsernameSize, GuardedBuffer::kSentinel);
  GuardedBuffer password(kPasswordSize, GuardedBuffer::kSentinel);
  GuardedBuffer dialog_username(kTextSize, GuardedBuffer::kSentinel);
  GuardedBuffer dialog_code(kCodeSize, GuardedBuffer::kSentinel);
  uint32_t signature = 0;
  // Every argument list below returns at once: the application is settled by the profile, and the
  // credentials dialog is given an owner window that does not exist, which the dialog service refuses.
  const uint32_t no_such_window = 0x0BAD0BAD;
  struct CallRow {
    WORD ordinal;
    uint32_t args[7];
    int repeats;  // per alignment; the calls that read files take fewer
  } rows[] = {
      {1, {Arg("abc"), Arg(code.data())}, 2500},
      {2, {Arg("abc"), Arg(code.data())}, 2500},
      {3,
       {0, Arg(kApplication), Arg(signed_.c_str()), Arg(&signature), Arg(connect.data()),
        Arg(username.data()), Arg(password.data())},
       10},
      {4, {Arg(text.data()), kTextSize}, 25},
      {5, {Arg("Brontel"), Arg("Timeout"), 7}, 25},
      {6, {Arg(signed_.c_str())}, 25},
      {7, {no_such_window, Arg("prompt"), Arg(dialog_username.data()), Arg(dialog_code.data())}, 25},
      {8, {Arg("Servers"), Arg("ONE"), Arg(""), Arg(text.data()), kTextSize}, 25},
      {9, {}, 25},
      {10, {Arg("Az"), Arg(text.data())}, 2500},
      {11, {Arg("417:"), Arg(text.data())}, 2500},
      {12, {}, 2500},
  };
  for (const CallRow& row : rows) {
    const ExportRow& entry = kExports[row.ordinal - 1];
    SCOPED_TRACE(entry.name);
    const void* function =
        reinterpret_cast<const void*>(GetProcAddress(library.module(), MAKEINTRESOURCEA(row.ordinal)));
    ASSERT_NE(function, nullptr);
    const uint32_t first_result = CallStdcall(function, row.args, entry.argCount, 0).result;
    for (int misalign = 0; misalign < 16; misalign += 4) {
      SCOPED_TRACE("ESP at the call = " + std::to_string(misalign) + " mod 16");
      for (int i = 0; i < row.repeats; ++i) {
        const CheckedCall call = CallStdcall(function, row.args, entry.argCount, misalign);
        // A caller-pops function leaves ESP 4 bytes low per argument: the table's argument count and
        // the DLL's must agree exactly.
        ASSERT_EQ(call.stackDelta, 0) << "call " << i;
        ASSERT_TRUE(call.registersKept) << "call " << i;
        ASSERT_TRUE(call.floatStateKept) << "call " << i;
        ASSERT_EQ(call.result, first_result) << "call " << i;
      }
    }
  }
  for (bool intact :
       {code.GuardsIntact(), text.GuardsIntact(), connect.GuardsIntact(), username.GuardsIntact(),
        password.GuardsIntact(), dialog_username.GuardsIntact(), dialog_code.GuardsIntact()})
    EXPECT_TRUE(intact);
}
#endif

TEST_F(DllClient, WepReturnsOneEveryTimeAndReleasesNothing) {
  {
    LoadedLibrary library;
    ASSERT_NE(library.module(), nullptr);
    auto wep = library.ByOrdinal<NoArgumentFn>(12);
    ASSERT_NE(wep, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(wep(), 1) << "before any other call, call " << i;
    auto profile_int = library.ByOrdinal<GetTarvoProfileIntFn>(5);
    auto encrypt_fn = library.ByOrdinal<EncryptFn>(1);
    char code[kCodeSize];
    profile_int("Namespace", "alpha", 0);
    encrypt_fn("abc", code);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(wep(), 1) << "after other calls, call " << i;
    // WEP releases nothing: the library still reads its profile and encodes after it.
    EXPECT_EQ(profile_int("Namespace", "alpha", 0), 1);
    GuardedBuffer after(kCodeSize);
    EXPECT_EQ(encrypt_fn("abc", after.data()), 0);
    EXPECT_EQ(after.Text(), "KC3HAA");
    EXPECT_TRUE(after.GuardsIntact());
  }
  // A fresh load answers 1 again.
  LoadedLibrary library;
  ASSERT_NE(library.module(), nullptr);
  EXPECT_EQ(library.ByOrdinal<NoArgumentFn>(12)(), 1);
}

TEST_F(DllClient, CodecsGiveTheirWorkedExamplesByOrdinal) {
  LoadedLibrary library;
  ASSERT_NE(library.module(), nullptr);
  auto encrypt_fn = library.ByOrdinal<EncryptFn>(1);
  auto encrypt_pswd = library.ByOrdinal<EncryptFn>(2);
  struct CodeRow {
    const char* label;
    const char* text;
    const char* code;
  } code_rows[] = {
      {"abc", "abc", "KC3HAA"},
      {"letter case counts; digit 36 is '_'", "ABC", "_TMFAA"},
      {"empty text", "", "AAAAAA"},
      {"null text reads as empty", nullptr, "AAAAAA"},
      {"bytes above 0x7F are unsigned", "\xE9", "TBCAAA"},
  };
  for (const CodeRow& row : code_rows) {
    SCOPED_TRACE(row.label);
    GuardedBuffer code(kCodeSize, GuardedBuffer::kSentinel);
    EXPECT_EQ(encrypt_fn(row.text, code.data()), 0);
    EXPECT_STREQ(code.data(), row.code);
    EXPECT_TRUE(code.GuardsIntact());
    GuardedBuffer pswd(kCodeSize, GuardedBuffer::kSentinel);
    EXPECT_EQ(encrypt_pswd(row.text, pswd.data()), 6);
    EXPECT_STREQ(pswd.data(), row.code);
    EXPECT_TRUE(pswd.GuardsIntact());
  }

  auto encrypt_novell = library.ByOrdinal<EncryptFn>(10);
  auto decrypt_novell = library.ByOrdinal<EncryptFn>(11);
  struct NibbleRow {
    const char* label;
    EncryptFn function;
    const char* text;
    int result;
    const char* out;  // nullptr: nothing may be written
  } nibble_rows[] = {
      {"encode Az", encrypt_novell, "Az", 4, "417:"},
      {"decode 417:", decrypt_novell, "417:", 2, "Az"},
      {"decode drops an unpaired last character", decrypt_novell, "414", 1, "A"},
      {"decoded NUL ends the length", decrypt_novell, "0041", 0, ""},
      {"encode null", encrypt_novell, nullptr, 0, nullptr},
      {"decode null", decrypt_novell, nullptr, 0, nullptr},
  };
  for (const NibbleRow& row : nibble_rows) {
    SCOPED_TRACE(row.label);
    GuardedBuffer out(8, GuardedBuffer::kSentinel);  // every output above fits 8 bytes
    EXPECT_EQ(row.function(row.text, out.data()), row.result);
    if (row.out != nullptr) {
      EXPECT_STREQ(out.data(), row.out);
      EXPECT_TRUE(out.GuardsIntact());
    } else {
      EXPECT_TRUE(out.Untouched());
    }
  }
}

TEST_F(DllClient, SettingsComeFromTheProfileFile) {
  LoadedLibrary library;
  ASSERT_NE(library.module(), nullptr);
  GuardedBuffer text(kTextSize, GuardedBuffer::kSentinel);
  // GetTarvoProfileString hands the value on as stored: the ';' and what follows stay.
  EXPECT_EQ(library.ByOrdinal<GetTarvoProfileStringFn>(8)("Servers", "one", "", text.data(), kTextSize),
            static_cast<int>(std::strlen(kServerEntry)));
  EXPECT_STREQ(text.data(), kServerEntry);
  EXPECT_TRUE(text.GuardsIntact());
  EXPECT_EQ(library.ByOrdinal<GetTarvoProfileIntFn>(5)("Brontel", "Timeout", 7), 30);
  EXPECT_EQ(library.ByOrdinal<GetTarvoProfileIntFn>(5)("Brontel", "Missing", 7), 7);
  EXPECT_EQ(library.ByOrdinal<NoArgumentFn>(9)(), 30 + 90 * 65536);
  GuardedBuffer map(kTextSize, GuardedBuffer::kSentinel);
  EXPECT_EQ(library.ByOrdinal<GetNamespaceMapFn>(4)(map.data(), kTextSize), 7);
  EXPECT_STREQ(map.data(), "alpha=1");
  EXPECT_TRUE(map.GuardsIntact());
}

// The profile path is found once per load of the library: a changed KORVAINI counts only after the
// library has been unloaded and loaded again.
TEST_F(DllClient, ProfileFolderIsFixedUntilTheLibraryIsUnloaded) {
  const std::string empty_dir = ProfileFolder() + "\\elsewhere";
  ASSERT_TRUE(CreateDirectoryA(empty_dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  auto read_int = [](const LoadedLibrary& library) {
    return library.ByOrdinal<GetTarvoProfileIntFn>(5)("Brontel", "Timeout", -1);
  };
  {
    LoadedLibrary library;
    ASSERT_NE(library.module(), nullptr);
    EXPECT_EQ(read_int(library), 30);
    ASSERT_EQ(_putenv(("KORVAINI=" + empty_dir).c_str()), 0);
    EXPECT_EQ(read_int(library), 30) << "the path changed while the library stayed loaded";
  }
  {
    LoadedLibrary library;
    ASSERT_NE(library.module(), nullptr);
    EXPECT_EQ(read_int(library), -1) << "a fresh load kept the old path";
  }
  ASSERT_EQ(_putenv(("KORVAINI=" + ProfileFolder()).c_str()), 0);
  RemoveDirectoryA(empty_dir.c_str());
  LoadedLibrary library;
  EXPECT_EQ(read_int(library), 30);
}

TEST_F(DllClient, GetLoginInfoSettledByTheProfileAsksNothing) {
  LoadedLibrary library;
  ASSERT_NE(library.module(), nullptr);
  GuardedBuffer connect(kConnectSize, GuardedBuffer::kSentinel);
  GuardedBuffer username(kUsernameSize, GuardedBuffer::kSentinel);
  GuardedBuffer password(kPasswordSize, GuardedBuffer::kSentinel);
  uint32_t signature = 0;
  EXPECT_EQ(library.ByOrdinal<GetLoginInfoFn>(3)(nullptr, kApplication, signed_.c_str(), &signature,
                                                 connect.data(), username.data(), password.data()),
            1);
  EXPECT_STREQ(connect.data(), "CN_IPTCP:db1[1972]");
  EXPECT_STREQ(username.data(), "dbuser");
  EXPECT_STREQ(password.data(), "secret");
  EXPECT_EQ(signature, library.ByOrdinal<GetSignatureFn>(6)(signed_.c_str()));
  EXPECT_NE(signature, 0u);
  EXPECT_TRUE(connect.GuardsIntact());
  EXPECT_TRUE(username.GuardsIntact());
  EXPECT_TRUE(password.GuardsIntact());
}

// A window handle that names no window makes the dialog service refuse at once: the result is its
// failure value 0 and neither output is touched.
TEST_F(DllClient, InputUsernamePasswordRefusesAnOwnerThatIsNoWindow) {
  LoadedLibrary library;
  ASSERT_NE(library.module(), nullptr);
  GuardedBuffer username(kTextSize, GuardedBuffer::kSentinel);
  GuardedBuffer code(kCodeSize, GuardedBuffer::kSentinel);
  EXPECT_EQ(library.ByOrdinal<InputUsernamePasswordFn>(7)(reinterpret_cast<void*>(0x0BAD0BAD), "prompt",
                                                          username.data(), code.data()),
            0);
  EXPECT_TRUE(username.Untouched());
  EXPECT_TRUE(code.Untouched());
}

// A client can switch the library's thread notifications off (Windows refuses that for a module whose
// image has static TLS); a thread started and ended afterwards uses the library as usual.
struct ThreadCall {
  GetTarvoProfileIntFn function;
  int result;
};

DWORD WINAPI ReadTimeoutOnThread(void* argument) {
  auto* call = static_cast<ThreadCall*>(argument);
  call->result = call->function("Brontel", "Timeout", 7);
  return 0;
}

// The head of the loader's record of a module (LDR_DATA_TABLE_ENTRY), as far as its flags.
struct LoaderEntry {
  LIST_ENTRY links[3];
  void* base;
  void* entryPoint;
  ULONG imageSize;
  struct {
    USHORT length;
    USHORT capacity;
    wchar_t* text;
  } fullName, baseName;
  ULONG flags;
};
constexpr ULONG kNoThreadCalls = 0x00040000;  // the loader calls no DllMain of the module for threads

// Whether the loader has switched off the module's thread notifications.
::testing::AssertionResult ThreadCallsOff(HMODULE module) {
  using FindEntryFn = LONG(WINAPI*)(const void*, LoaderEntry**);
  auto findEntry = reinterpret_cast<FindEntryFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "LdrFindEntryForAddress")));
  LoaderEntry* entry = nullptr;
  if (findEntry == nullptr || findEntry(module, &entry) != 0 || entry == nullptr || entry->base != module)
    return ::testing::AssertionFailure() << "no loader record for the module";
  if ((entry->flags & kNoThreadCalls) == 0) return ::testing::AssertionFailure() << "thread calls are on";
  return ::testing::AssertionSuccess();
}

TEST_F(DllClient, ThreadNotificationsCanBeSwitchedOff) {
  LoadedLibrary library;
  ASSERT_NE(library.module(), nullptr);
  // The library's DllMain switched them off itself, before any call of the client's.
  EXPECT_TRUE(ThreadCallsOff(library.module()));
  SetLastError(ERROR_SUCCESS);
  EXPECT_TRUE(DisableThreadLibraryCalls(library.module())) << "error " << GetLastError();
  ThreadCall call{library.ByOrdinal<GetTarvoProfileIntFn>(5), 0};
  HANDLE thread = CreateThread(nullptr, 0, ReadTimeoutOnThread, &call, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  CloseHandle(thread);
  EXPECT_EQ(call.result, 30);
}

// The x87 control word of a Borland-built client: all exceptions masked, 53-bit precision. Loading and
// unloading the library must leave the caller's floating-point set-up alone.
constexpr uint16_t kClientControlWord = 0x1272;

uint16_t X87ControlWord() {
  uint16_t word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

void SetX87ControlWord(uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

TEST_F(DllClient, LoadAndUnloadWithoutCallsLeavesNoTrace) {
  const uint16_t saved = X87ControlWord();
  SetX87ControlWord(kClientControlWord);
  WIN32_FILE_ATTRIBUTE_DATA before{};
  ASSERT_TRUE(GetFileAttributesExA(profile_.c_str(), GetFileExInfoStandard, &before));
  for (int i = 0; i < 200; ++i) {
    HMODULE module = LoadLibraryA(kLibraryFile);
    ASSERT_NE(module, nullptr) << "load " << i;
    ASSERT_TRUE(FreeLibrary(module)) << "unload " << i;
    ASSERT_EQ(GetModuleHandleA(kLibraryFile), nullptr) << "still loaded after unload " << i;
    ASSERT_EQ(X87ControlWord(), kClientControlWord) << "load " << i;
  }
  SetX87ControlWord(saved);
  WIN32_FILE_ATTRIBUTE_DATA after{};
  ASSERT_TRUE(GetFileAttributesExA(profile_.c_str(), GetFileExInfoStandard, &after));
  EXPECT_EQ(CompareFileTime(&before.ftLastWriteTime, &after.ftLastWriteTime), 0)
      << "the profile file was written";
  EXPECT_EQ(before.nFileSizeLow, after.nFileSizeLow);
}

TEST_F(DllClient, NestedLoadsShareOneModule) {
  HMODULE first = LoadLibraryA(kLibraryFile);
  HMODULE second = LoadLibraryA(kLibraryFile);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  ASSERT_TRUE(FreeLibrary(second));
  EXPECT_EQ(GetModuleHandleA(kLibraryFile), first) << "unloaded while a load was still held";
  ASSERT_TRUE(FreeLibrary(first));
  EXPECT_EQ(GetModuleHandleA(kLibraryFile), nullptr);
}

}  // namespace
