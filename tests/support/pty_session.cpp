// The pseudo-terminal player: forkpty for the child, poll with a time limit for every read, so a test
// that waits for text that never comes fails instead of hanging.
#include "tests/support/pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace {

constexpr int kStepTimeoutMs = 5000;  // the longest wait for one expected text
constexpr int kDrainMs = 200;         // what the child wrote last is already there once it ended
constexpr size_t kReadChunk = 4096;

// Reads what the terminal shows until want appears after from (or the time runs out / it closes).
bool ReadUntil(int master, std::string* screen, size_t from, const std::string& want) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepTimeoutMs);
  while (screen->find(want, from) == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[kReadChunk];
    const ssize_t got = read(master, chunk, sizeof chunk);
    if (got <= 0) return screen->find(want, from) != std::string::npos;  // the child closed the terminal
    screen->append(chunk, static_cast<size_t>(got));
  }
  return true;
}

// Reads fd to its end; false when it did not end within the time limit.
bool ReadToEnd(int fd, std::string* all, int timeoutMs) {
  char chunk[kReadChunk];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0) return false;
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) return true;
    all->append(chunk, static_cast<size_t>(got));
  }
}

}  // namespace

TerminalOutcome RunOnTerminal(const std::function<std::string()>& body,
                              const std::vector<TerminalStep>& steps) {
  TerminalOutcome outcome{"", "", false, -1};
  int channel[2];
  if (pipe(channel) != 0) return outcome;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child == 0) {
    close(channel[0]);
    const std::string report = body();
    (void)!write(channel[1], report.data(), report.size());
    _exit(0);
  }
  close(channel[1]);
  if (child < 0) {
    close(channel[0]);
    return outcome;
  }
  bool seen = true;
  size_t from = 0;
  for (const TerminalStep& step : steps) {
    if (!ReadUntil(master, &outcome.screen, from, step.waitFor)) {
      seen = false;
      break;
    }
    from = outcome.screen.find(step.waitFor, from) + step.waitFor.size();
    if (step.meanwhile) step.meanwhile();
    (void)!write(master, step.keys.data(), step.keys.size());
  }
  // A child still waiting for keys after the last step would never end: it is killed.
  const bool reported = seen && ReadToEnd(channel[0], &outcome.report, kStepTimeoutMs);
  if (!reported) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ReadToEnd(master, &outcome.screen, kDrainMs);
  close(channel[0]);
  close(master);
  outcome.completed = reported && WIFEXITED(status);
  outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}
