// Shared pieces of the stress tests: how long a run is, one start signal for many processes, and the
// way each child ended.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

// The multiple of the usual counts that this run does: QL_STRESS_SCALE (a whole number, default 1)
// turns the quick CI run into a soak.
inline int StressScale() {
  const char* text = std::getenv("QL_STRESS_SCALE");
  const int scale = text != nullptr ? std::atoi(text) : 1;
  return scale > 0 ? scale : 1;
}

// Children forked after the gun is made block in Wait() until the parent calls Fire(): all of them are
// then ready, and start at once. A pipe rather than a sleep: the read ends when the last writer closes.
class StartGun {
 public:
  StartGun() {
    if (::pipe(ends_) != 0) ends_[0] = ends_[1] = -1;
  }
  ~StartGun() { Close(); }
  StartGun(const StartGun&) = delete;
  StartGun& operator=(const StartGun&) = delete;

  bool Made() const { return ends_[0] >= 0; }
  void Wait() {
    CloseEnd(1);
    char byte;
    while (::read(ends_[0], &byte, 1) > 0) {
    }
    CloseEnd(0);
  }
  void Fire() { Close(); }

 private:
  void CloseEnd(int end) {
    if (ends_[end] >= 0) ::close(ends_[end]);
    ends_[end] = -1;
  }
  void Close() {
    CloseEnd(0);
    CloseEnd(1);
  }
  int ends_[2];
};

// The exit code of the child, or 128 + the signal that ended it (as a shell reports it), -1 when it
// cannot be waited for.
inline int WaitForChild(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// Forks count children that wait for the gun, then each run body(index) and exit with its result.
// Returns the children made (fewer when fork fails).
template <typename Body>
std::vector<pid_t> ForkRunners(int count, StartGun& gun, Body body) {
  std::vector<pid_t> children;
  for (int index = 0; index < count; ++index) {
    const pid_t child = ::fork();
    if (child < 0) break;
    if (child == 0) {
      gun.Wait();
      ::_exit(body(index));
    }
    children.push_back(child);
  }
  return children;
}
