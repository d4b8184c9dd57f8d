// RunInChild: fork, the child's body, its value back through a pipe, a wait that ends.
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

// The child writes "=" before the report, so an empty report still counts as returned; nothing
// read means the body never returned, for example after an exec (the O_CLOEXEC pipe closes), a
// crash or the kill at the time limit.
ChildOutcome RunInChildReporting(const std::function<std::string()>& body, const ChildOptions& options) {
  ChildOutcome outcome;
  int channel[2];
  // When the pipe fails no child is made and the default outcome comes back: not reported, not
  // exited, not timed out.
  if (::pipe2(channel, O_CLOEXEC) != 0) return outcome;  // an exec closes it: nothing is reported
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    if (options.ownSession) ::setsid();
    if (options.ownGroup) ::setpgid(0, 0);
    if (options.quiet) {
      const int null = ::open("/dev/null", O_RDWR);
      for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
    }
    const std::string report = body();
    (void)!::write(channel[1], "=", 1);  // reported, even when the text is empty
    (void)!::write(channel[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  if (child < 0) {
    ::close(channel[0]);
    return outcome;
  }
  int status = 0;
  pid_t ended = 0;
  // Checks every 10 ms whether the child ended, so the default 30000 ms limit means about 3000
  // checks at most.
  const auto deadline = std::chrono::steady_clock::now() + options.limit;
  while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Killed children are reaped at once, so status then holds SIGKILL and signal reports it.
  if (ended == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    outcome.timedOut = true;
  }
  char chunk[4096];
  std::string got;
  // Ends at end of file, which comes only because the parent closed its own write end and the
  // child's ended with it.
  for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;)
    got.append(chunk, static_cast<size_t>(n));
  ::close(channel[0]);
  outcome.reported = !got.empty();
  // Drops the leading "=" marker.
  if (outcome.reported) outcome.report = got.substr(1);
  outcome.exited = WIFEXITED(status);
  outcome.exitStatus = outcome.exited ? WEXITSTATUS(status) : -1;
  outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return outcome;
}

ChildOutcome RunInChild(const std::function<int()>& body, const ChildOptions& options) {
  ChildOutcome outcome = RunInChildReporting([&body] { return std::to_string(body()); }, options);
  // The report is the decimal text of the int body's result.
  if (outcome.reported) outcome.value = std::stoi(outcome.report);
  return outcome;
}
