// RunDetached on Linux: fork, setsid (which leaves the controlling terminal behind), report by pipe.
#include <sys/wait.h>
#include <unistd.h>

#include "detached.h"

int RunDetached(const std::function<int()>& body) {
  int channel[2];
  if (pipe(channel) != 0) return -1000;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    setsid();
    const int result = body();
    (void)!write(channel[1], &result, sizeof result);
    _exit(0);
  }
  close(channel[1]);
  int result = -1000;
  const bool got =
      child > 0 && read(channel[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
  close(channel[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  if (!got && WIFSIGNALED(status)) return 1000 + WTERMSIG(status);
  return result;
}
