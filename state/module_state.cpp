// Storage of the module-wide state; static storage, so zero at load.
#include "state/module_state.h"

ModuleState g_module;
