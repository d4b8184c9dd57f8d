/*
 * Records the private-profile calls one loaded module makes by rewriting its import address table.
 * The constructor clears the shared call list, finds each of the three imports by name, saves the
 * bound address both in a global used for forwarding and in a slot used for restoring, then writes
 * a wrapper's address. Each wrapper appends "Function(file)" to the list and passes its arguments
 * to the saved system function. The destructor writes every saved address back, and Calls() reads
 * the same global list.
 */
#include "import_watch.h"

#include <cstring>

namespace {

// Shared by every watch. Calls() returns it and each construction empties it.
std::vector<std::string> g_calls;
// Set by the constructor from the table entry before that entry is replaced, so each wrapper
// forwards to the system function and not to itself.
decltype(&::GetPrivateProfileStringA) g_getString = nullptr;
decltype(&::GetPrivateProfileIntA) g_getInt = nullptr;
decltype(&::WritePrivateProfileStringA) g_writeString = nullptr;

// A null file name is recorded as "null", so a call naming win.ini reads
// "GetPrivateProfileStringA(win.ini)".
void Note(const char* function, const char* file) {
  g_calls.push_back(std::string(function) + "(" + (file != nullptr ? file : "null") + ")");
}

// The signature and calling convention match the system function, so a call the module makes
// through its table lands here unchanged.
DWORD WINAPI WatchedGetString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, DWORD size, LPCSTR file) {
  Note("GetPrivateProfileStringA", file);
  return g_getString(section, key, def, out, size, file);
}

UINT WINAPI WatchedGetInt(LPCSTR section, LPCSTR key, INT def, LPCSTR file) {
  Note("GetPrivateProfileIntA", file);
  return g_getInt(section, key, def, file);
}

BOOL WINAPI WatchedWriteString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  Note("WritePrivateProfileStringA", file);
  return g_writeString(section, key, value, file);
}

// The import address table entry through which module calls function, or null.
void** ImportEntry(HMODULE module, const char* function) {
  auto* base = reinterpret_cast<BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  // e_lfanew in the DOS header gives the offset of the NT headers, which hold the import
  // directory.
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return nullptr;
  // The descriptor array ends at the entry whose Name is 0.
  for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       library->Name != 0; ++library) {
    // OriginalFirstThunk keeps the import names after binding, while FirstThunk holds the bound
    // addresses; stepping both together pairs each name with its entry.
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
    auto* entries = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++entries) {
      // Imports by ordinal carry no name to compare, so they are skipped.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      // The comparison is case-sensitive, and the first match in any imported library is returned.
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
        return reinterpret_cast<void**>(&entries->u1.Function);
      }
    }
  }
  return nullptr;
}

void Store(void** entry, void* value) {
  DWORD protection = 0;
  // The table may be read-only once loaded, so one pointer is made writable and its previous
  // protection is restored after the write.
  VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &protection);
  *entry = value;
  VirtualProtect(entry, sizeof *entry, protection, &protection);
}

}  // namespace

ProfileCallWatch::ProfileCallWatch(HMODULE module) {
  g_calls.clear();
  struct Wanted {
    const char* name;
    void* replacement;
    void** original;
  } wanted[] = {
      {"GetPrivateProfileStringA", reinterpret_cast<void*>(WatchedGetString),
       reinterpret_cast<void**>(&g_getString)},
      {"GetPrivateProfileIntA", reinterpret_cast<void*>(WatchedGetInt), reinterpret_cast<void**>(&g_getInt)},
      {"WritePrivateProfileStringA", reinterpret_cast<void*>(WatchedWriteString),
       reinterpret_cast<void**>(&g_writeString)},
  };
  for (const Wanted& function : wanted) {
    void** entry = ImportEntry(module, function.name);
    // An import the module lacks is skipped, so installed_ counts only replaced entries and
    // Installed() is true only when all three were found.
    if (entry == nullptr) continue;
    *function.original = *entry;
    slots_.push_back({entry, *entry});
    Store(entry, function.replacement);
    ++installed_;
  }
}

ProfileCallWatch::~ProfileCallWatch() {
  // Each replaced entry gets back the address seen when the watch began.
  for (const Slot& slot : slots_) Store(slot.entry, slot.original);
}

const std::vector<std::string>& ProfileCallWatch::Calls() { return g_calls; }
