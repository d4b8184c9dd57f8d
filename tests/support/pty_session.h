// Runs a piece of a test in a child process whose controlling terminal is a new pseudo-terminal, and
// plays a person at that terminal: wait until the screen shows a text, then type keys.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct TerminalStep {
  std::string waitFor;  // typed only once the screen shows this text since the previous step
  std::string keys;
  std::function<void()> meanwhile = {};  // done once the text shows, before the keys are typed
};

struct TerminalOutcome {
  std::string report;  // what the child's body returned
  std::string screen;  // everything the child wrote to the terminal
  bool completed;      // every step was seen and the child ended within the time limit
  int exitStatus;      // the child's exit status when it completed
};

// body runs in the child; its return value comes back as report. A body that runs another program
// (exec) reports nothing; its exit status tells.
TerminalOutcome RunOnTerminal(const std::function<std::string()>& body,
                              const std::vector<TerminalStep>& steps);
