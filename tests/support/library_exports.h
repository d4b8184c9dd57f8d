// The library as its Windows clients use it: loaded by file name, each function taken by its frozen
// ordinal through a pointer of the type the public header declares.
#pragma once
#include <windows.h>

#include "qlogin32.h"

using EncryptFn = decltype(&encrypt);  // EncryptPswd, EncryptNovell and DecryptNovell too
using GetLoginInfoFn = decltype(&GetLoginInfo);
using GetNamespaceMapFn = decltype(&GetNamespaceMap);
using GetTarvoProfileIntFn = decltype(&GetTarvoProfileInt);
using GetSignatureFn = decltype(&GetSignature);
using InputUsernamePasswordFn = decltype(&InputUsernamePassword);
using GetTarvoProfileStringFn = decltype(&GetTarvoProfileString);
using NoArgumentFn = decltype(&WEP);  // GetBrontelTimeouts too

inline constexpr char kLibraryFile[] = "qlogin32.dll";

// The export at ordinal of a loaded library as Fn; null when there is none.
template <typename Fn>
Fn ExportAt(HMODULE library, WORD ordinal) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(ordinal))));
}

// LoadLibraryA and FreeLibrary around a scope, as a client calls them.
class LoadedLibrary {
 public:
  LoadedLibrary() : module_(LoadLibraryA(kLibraryFile)) {}
  ~LoadedLibrary() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  HMODULE module() const { return module_; }
  template <typename Fn>
  Fn ByOrdinal(WORD ordinal) const {
    return ExportAt<Fn>(module_, ordinal);
  }

 private:
  HMODULE module_;
};
