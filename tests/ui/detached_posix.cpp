// RunDetached on Linux: a child of a session of its own, which leaves the controlling terminal behind.
#include "detached.h"
#include "tests/support/child_process.h"

int RunDetached(const std::function<int()>& body) {
  const ChildOutcome outcome = RunInChild(body, {.ownSession = true});
  if (outcome.reported) return outcome.value;
  return outcome.signal != 0 ? 1000 + outcome.signal : -1000;
}
