// The sampled signature number of a file.
#pragma once
#include <cstdint>

// The signature of the file at path; 0 when it cannot be opened.
uint32_t ComputeFileSignature(const char* path);
