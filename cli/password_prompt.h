// A password is asked on the console without echo, never taken from the command line.
#pragma once
#include <string>

// Asks for the password twice; ends the command when there is no console, when it is cancelled or when
// the two differ (nothing is written then).
std::string AskPassword();
