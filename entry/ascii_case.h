// Comparing names without regard to the letter case of ASCII letters, as the profile services do.
#pragma once

// True when a and b are equal once 'a'..'z' and 'A'..'Z' are folded; other bytes compare exactly.
bool EqualsIgnoringCase(const char* a, const char* b);
