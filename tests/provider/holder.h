// A child process that takes something (a lock, as another user) and keeps it for a test.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

// Runs body in a child process, which reports on a pipe when it holds what it takes and then keeps it
// until the parent closes its end of a second pipe.
class Holder {
 public:
  template <typename Body>
  explicit Holder(Body body) {
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(release[1]);
      const char held = body() ? 'y' : 'n';
      (void)!::write(ready[1], &held, 1);
      char byte;
      (void)!::read(release[0], &byte, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char held = 'n';
    holding_ = ::read(ready[0], &held, 1) == 1 && held == 'y';
    ::close(ready[0]);
    release_ = release[1];
  }
  ~Holder() {
    ::close(release_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  bool Holding() const { return holding_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool holding_ = false;
};
