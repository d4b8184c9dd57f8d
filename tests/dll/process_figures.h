// What a module loaded into a process can leave behind once it is freed, as figures a client can read:
// the next TLS index TlsAlloc would give, the number of open handles, and the private bytes.
#pragma once
#include <windows.h>

// Grows by one for each TLS index that a freed module kept.
inline DWORD NextFreeTlsIndex() {
  const DWORD index = TlsAlloc();
  if (index != TLS_OUT_OF_INDEXES) TlsFree(index);
  return index;
}

// The handles the system lists for this process (Wine's GetProcessHandleCount counts none).
inline DWORD OpenHandleCount() {
  struct HandleEntry {
    ULONG ownerProcessId;
    BYTE objectType;
    BYTE flags;
    USHORT value;
    void* object;
    ACCESS_MASK access;
  };
  struct HandleList {
    ULONG count;
    HandleEntry entries[1];
  };
  using QueryFn = LONG(WINAPI*)(int, void*, ULONG, ULONG*);
  constexpr int kSystemHandleInformation = 16;
  constexpr LONG kLengthMismatch = static_cast<LONG>(0xC0000004);
  auto query = reinterpret_cast<QueryFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) return 0;
  for (ULONG size = 1 << 16; size <= (1u << 26); size *= 2) {
    void* buffer = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (buffer == nullptr) return 0;
    const LONG status = query(kSystemHandleInformation, buffer, size, nullptr);
    DWORD count = 0;
    if (status >= 0) {
      const auto* list = static_cast<const HandleList*>(buffer);
      for (ULONG i = 0; i < list->count; ++i)
        if (list->entries[i].ownerProcessId == GetCurrentProcessId()) ++count;
    }
    VirtualFree(buffer, 0, MEM_RELEASE);
    if (status != kLengthMismatch) return count;
  }
  return 0;
}

// Committed private memory: the heap, the stacks, what VirtualAlloc gave (Wine's GetProcessMemoryInfo
// gives no private bytes, so they are added up region by region).
inline SIZE_T PrivateBytes() {
  SIZE_T total = 0;
  MEMORY_BASIC_INFORMATION region{};
  for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
    if (static_cast<const char*>(region.BaseAddress) + region.RegionSize < at) break;
  }
  return total;
}

struct ProcessFigures {
  DWORD nextTlsIndex;
  DWORD handles;
  SIZE_T privateBytes;
};

inline ProcessFigures TakeProcessFigures() { return {NextFreeTlsIndex(), OpenHandleCount(), PrivateBytes()}; }
