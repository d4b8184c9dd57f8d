// Where the profile file KORVA.INI lies: in $KORVAINI, else in the Windows directory (/etc on Linux).
#pragma once

// The full path of the profile file, computed on the first call and fixed for the process.
const char* GetProfilePath();

// Fills out (kPathSize bytes) with the directory in which the profile file lies.
void GetProfileDirectory(char* out);
