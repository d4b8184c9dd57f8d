// What the differential runner needs to know of the system it runs on.
#pragma once

// "native" for our provider, "wine" or "windows" for the kernel32 side.
const char* HostName();
