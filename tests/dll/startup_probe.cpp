// A DLL linked with the library's own start-up code (frame/dll_startup.cpp), so that a client test can
// watch what that code does for the library: static constructors run at load and destructors at unload,
// and exceptions thrown inside the module, by its own code or by the C++ runtime, are caught inside it.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// A dynamic initialiser that allocates; its destructor leaves a mark in the process's environment.
struct LoadMark {
  LoadMark() : text(300, 'x') {}
  ~LoadMark() { SetEnvironmentVariableA("QL_PROBE_UNLOADED", "1"); }
  std::string text;
};
LoadMark loadMark;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}

// The length of the text the static constructor made: 300 when it ran.
extern "C" __declspec(dllexport) int ProbeConstructed() { return static_cast<int>(loadMark.text.size()); }

// Throws one kind of exception and catches it: 1 when caught as what was thrown.
extern "C" __declspec(dllexport) int ProbeCatches(int kind) {
  try {
    switch (kind) {
      case 0:
        throw std::runtime_error("thrown by this module");
      case 1:
        return std::stoi("no number");  // std::invalid_argument, thrown inside the C++ runtime
      default: {
        volatile std::size_t huge = SIZE_MAX / 2;  // half the address space: more than any process can have
        ::operator delete(::operator new(huge));
        return 0;
      }
    }
  } catch (const std::runtime_error&) {
    return kind == 0 ? 1 : 0;
  } catch (const std::invalid_argument&) {
    return kind == 1 ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return kind == 2 ? 1 : 0;
  }
}
