// Integers in profile values, read the way Windows reads them for GetPrivateProfileIntA.
#pragma once
#include <cstdint>
#include <string_view>

namespace platform::provider {

// Skips leading bytes up to 0x20, takes one optional sign, an optional lower-case "0x", "0o" or "0b"
// prefix, then digits of that base up to the first other character. No digit gives 0. Arithmetic wraps
// modulo 2^32 and a minus sign negates in two's complement, as the system routine does.
uint32_t ParseProfileInteger(std::string_view text);

}  // namespace platform::provider
