// Runs a piece of a test where no dialog can be shown to anyone: on Linux in a child process without
// a controlling terminal (so a test started from a terminal never waits for keys); on Windows as it
// is, since a test program carries no dialog templates.
#pragma once
#include <functional>

// The value body returns, or 1000 + signal when the child died of one.
int RunDetached(const std::function<int()>& body);
