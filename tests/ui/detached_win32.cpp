// RunDetached on Windows: the test program has no dialog templates, so no dialog can appear.
#include "detached.h"

int RunDetached(const std::function<int()>& body) { return body(); }
