// Runs a piece of a test in a child process and waits for it, with a time limit: the one way the tests
// fork (on Linux). The child reports what its body returned; a body that runs another program (exec)
// reports nothing, and its exit status tells.
#pragma once
#include <chrono>
#include <functional>
#include <string>

struct ChildOptions {
  bool ownSession = false;                 // setsid: no controlling terminal, so nothing can wait for keys
  bool ownGroup = false;                   // a process group of its own: a background job of the terminal
  bool quiet = false;                      // stdin, stdout and stderr on /dev/null
  std::chrono::milliseconds limit{30000};  // then the child is killed and the outcome says so
};

struct ChildOutcome {
  bool reported = false;  // the body returned, and value (or report) is what it returned
  int value = 0;
  std::string report;
  bool exited = false;  // the child ended by exit, with exitStatus
  int exitStatus = -1;
  int signal = 0;         // the signal that ended it, 0 when none did
  bool timedOut = false;  // it ran past the limit and was killed
};

ChildOutcome RunInChild(const std::function<int()>& body, const ChildOptions& options = {});

// The same for a body that reports a text.
ChildOutcome RunInChildReporting(const std::function<std::string()>& body, const ChildOptions& options = {});
