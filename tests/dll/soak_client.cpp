// The soak's two Windows processes (scripts/soak.sh runs them under Wine; it is a run a person reads,
// not a test). The script writes the profile file first: "[Brontel]" with MServer.Soak=P and
// Timeout=30, "[Servers]" with P. "rewrite PROFILE STOPFILE": the one writer, rewrites the server entry
// P, alternating between two hosts, until STOPFILE exists. "client PROFILE CALLS CYCLES": a client on a
// window station nobody sees (so a profile read between two writes that sent the call to the dialog ends at
// once) makes CALLS GetLoginInfo calls and profile reads through one loaded library, then CYCLES
// load/call/free cycles (it fails when one of those fails); it prints its private bytes, next free TLS index
// and handles at the start, between the two parts and at the end, and what GetLoginInfo gave.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "process_figures.h"
#include "tests/support/library_exports.h"

namespace {

constexpr char kApplication[] = "Soak";
constexpr const char* kEntries[] = {"TCP:db1,1972:dbuser:pw", "TCP:db2,1972:dbuser:pw"};
constexpr const char* kConnects[] = {"CN_IPTCP:db1[1972]", "CN_IPTCP:db2[1972]"};

void Print(const char* moment) {
  const ProcessFigures figures = TakeProcessFigures();
  std::printf("%-34s private bytes %10lu   next free TLS index %4lu   handles %5lu\n", moment,
              static_cast<unsigned long>(figures.privateBytes),
              static_cast<unsigned long>(figures.nextTlsIndex), static_cast<unsigned long>(figures.handles));
  std::fflush(stdout);
}

int Rewrite(const char* profile, const char* stopFile) {
  unsigned long writes = 0;
  while (GetFileAttributesA(stopFile) == INVALID_FILE_ATTRIBUTES) {
    if (!WritePrivateProfileStringA("Servers", "P", kEntries[writes % 2], profile)) {
      std::printf("rewrite: error %lu\n", GetLastError());
      return 1;
    }
    ++writes;
  }
  std::printf("rewriter: %lu writes of the server entry\n", writes);
  return 0;
}

// The process moves to a window station and desktop of its own, as a service's process has them.
bool HideFromTheDesktop() {
  HWINSTA station = CreateWindowStationA("QloginSoak", 0, WINSTA_ALL_ACCESS, nullptr);
  if (station == nullptr || !SetProcessWindowStation(station)) return false;
  HDESK desktop = CreateDesktopA("Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  return desktop != nullptr && SetThreadDesktop(desktop);
}

int Client(const char* profile, long calls, long cycles) {
  if (!HideFromTheDesktop()) {
    std::printf("client: no window station of its own (error %lu)\n", GetLastError());
    return 1;
  }
  Print("start");

  HMODULE library = LoadLibraryA(kLibraryFile);
  if (library == nullptr) {
    std::printf("client: %s does not load (error %lu)\n", kLibraryFile, GetLastError());
    return 1;
  }
  auto getLoginInfo = ExportAt<GetLoginInfoFn>(library, 3);
  auto readInt = ExportAt<GetTarvoProfileIntFn>(library, 5);
  auto readString = ExportAt<GetTarvoProfileStringFn>(library, 8);
  long resolved[2] = {0, 0};
  long dialog = 0;
  long other = 0;
  long badReads = 0;
  for (long i = 0; i < calls; ++i) {
    uint32_t signature = 0;
    char connect[52] = "";
    char username[64] = "";
    char password[16] = "";
    const int result = getLoginInfo(nullptr, kApplication, profile, &signature, connect, username, password);
    if (result == 1 && std::strcmp(connect, kConnects[0]) == 0) {
      ++resolved[0];
    } else if (result == 1 && std::strcmp(connect, kConnects[1]) == 0) {
      ++resolved[1];
    } else if (result == -1) {
      ++dialog;
    } else {
      ++other;
    }
    char text[256] = "";
    readString("Brontel", "MServer.Soak", "", text, sizeof text);
    if (readInt("Brontel", "Timeout", 0) != 30 || std::strcmp(text, "P") != 0) ++badReads;
  }
  FreeLibrary(library);
  std::printf("GetLoginInfo: %ld calls: %ld gave db1, %ld gave db2, %ld went to the dialog (-1), %ld other\n",
              calls, resolved[0], resolved[1], dialog, other);
  std::printf("profile reads: %ld pairs, %ld not as written\n", calls, badReads);
  Print("after the calls");

  long failedCycles = 0;
  for (long i = 0; i < cycles; ++i) {
    HMODULE copy = LoadLibraryA(kLibraryFile);
    auto encryptFn = copy != nullptr ? ExportAt<EncryptFn>(copy, 1) : nullptr;
    char code[7] = "";
    if (encryptFn == nullptr || encryptFn("secret", code) != 0 || !FreeLibrary(copy)) ++failedCycles;
  }
  std::printf("load/free: %ld cycles, %ld failed\n", cycles, failedCycles);
  Print("after the load/free cycles");
  // Reads between two of the rewriter's writes are the system profile writer's, which empties the
  // file before it writes it again: shown above, not a failure of the library.
  return failedCycles == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "rewrite") == 0) return Rewrite(argv[2], argv[3]);
  if (argc == 5 && std::strcmp(argv[1], "client") == 0)
    return Client(argv[2], std::atol(argv[3]), std::atol(argv[4]));
  std::printf("usage: %s rewrite PROFILE STOPFILE | client PROFILE CALLS CYCLES\n", argv[0]);
  return 2;
}
