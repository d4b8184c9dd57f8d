// Wiping a buffer that held a plain password, in a way the optimiser may not drop.
#pragma once
#include <cstddef>

void WipeBuffer(void* buffer, size_t size);
