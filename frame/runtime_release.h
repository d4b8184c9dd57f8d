// What the static C++ runtime inside a DLL of ours takes per load and per thread, given back by the
// DLL's own start-up code (dll_startup.cpp) when the DLL is unloaded.
#pragma once

// Before the runtime first runs (the static constructors): the per-thread exception records' slot.
bool StartThreadExceptionRecords();

// After the runtime last ran (the static destructors and the frame table's release): every thread's
// exception record, the emergency exception pool, and the runtime's lock semaphores.
void ReleaseRuntimeResources();
