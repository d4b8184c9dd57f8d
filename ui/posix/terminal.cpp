// Key-at-a-time input on /dev/tty with our own echo and line editing, and safe output to it.
#include "ui/posix/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/terminal_text.h"

namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kCtrlC = 0x03;
constexpr unsigned char kCtrlD = 0x04;
constexpr unsigned char kBackspace = 0x08;
constexpr unsigned char kDelete = 0x7F;
constexpr int kEscapeFollowMs = 50;   // bytes after ESC within this time belong to a key's sequence
constexpr size_t kOutputChunk = 256;  // sanitised output is written in pieces of this size

void WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

}  // namespace

TerminalSession::TerminalSession() {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  // A background job that touched the terminal's settings would be stopped: treat it as no terminal.
  if (tcgetpgrp(fd) != getpgrp() || tcgetattr(fd, &saved_) != 0) {
    close(fd);
    return;
  }
  termios raw = saved_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSADRAIN, &raw) != 0) {
    close(fd);
    return;
  }
  fd_ = fd;
  restore_ = true;
}

TerminalSession::~TerminalSession() {
  if (fd_ < 0) return;
  if (restore_) tcsetattr(fd_, TCSADRAIN, &saved_);
  close(fd_);
}

void TerminalSession::Write(const char* text) const {
  if (fd_ < 0) return;
  char chunk[kOutputChunk];
  size_t used = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    chunk[used++] = ShownOnTerminal(*p);
    if (used == sizeof chunk) {
      WriteAll(fd_, chunk, used);
      used = 0;
    }
  }
  WriteAll(fd_, chunk, used);
}

void TerminalSession::EraseLast() const {
  if (fd_ >= 0) WriteAll(fd_, "\b \b", 3);  // back, blank out, back: the sequence itself is not text
}

void TerminalSession::Bell() const {
  if (fd_ >= 0) WriteAll(fd_, "\a", 1);
}

bool TerminalSession::ReadByte(unsigned char* byte, int timeoutMs) const {
  for (;;) {
    if (timeoutMs >= 0) {
      pollfd ready{fd_, POLLIN, 0};
      const int polled = poll(&ready, 1, timeoutMs);
      if (polled < 0 && errno == EINTR) continue;
      if (polled <= 0) return false;
    }
    const ssize_t got = read(fd_, byte, 1);
    if (got < 0 && errno == EINTR) continue;
    return got == 1;
  }
}

// CSI (ESC '[' parameters final) and SS3 (ESC 'O' final) are what cursor and function keys send.
void TerminalSession::SkipEscapeSequence() const {
  unsigned char byte = 0;
  if (!ReadByte(&byte, kEscapeFollowMs)) return;
  if (byte == 'O') {
    ReadByte(&byte, kEscapeFollowMs);
    return;
  }
  if (byte != '[') return;
  while (ReadByte(&byte, kEscapeFollowMs)) {
    if (byte >= 0x40 && byte <= 0x7E) return;
  }
}

TerminalSession::Key TerminalSession::ReadKey() const {
  for (;;) {
    unsigned char byte = 0;
    if (fd_ < 0 || !ReadByte(&byte, -1)) return {KeyKind::kEnd, 0};
    if (byte == kEscape) {
      pollfd ready{fd_, POLLIN, 0};
      if (poll(&ready, 1, kEscapeFollowMs) <= 0) return {KeyKind::kCancel, 0};
      SkipEscapeSequence();
      continue;
    }
    if (byte == kCtrlC || byte == kCtrlD) return {KeyKind::kCancel, 0};
    if (byte == '\r' || byte == '\n') return {KeyKind::kEnter, 0};
    if (byte == kBackspace || byte == kDelete) return {KeyKind::kErase, 0};
    if (byte < 0x20) continue;  // other control keys do nothing
    return {KeyKind::kCharacter, static_cast<char>(byte)};
  }
}

FieldEnd ReadField(const TerminalSession& terminal, char* out, size_t size, Echo echo) {
  size_t length = 0;
  out[0] = '\0';
  for (;;) {
    const TerminalSession::Key key = terminal.ReadKey();
    switch (key.kind) {
      case TerminalSession::KeyKind::kEnd:
      case TerminalSession::KeyKind::kCancel:
        return FieldEnd::kCancelled;
      case TerminalSession::KeyKind::kEnter:
        return FieldEnd::kAccepted;
      case TerminalSession::KeyKind::kErase:
        if (length == 0) break;
        out[--length] = '\0';
        if (echo != Echo::kHidden) terminal.EraseLast();
        break;
      case TerminalSession::KeyKind::kCharacter: {
        if (length + 1 >= size) {
          terminal.Bell();
          break;
        }
        char c = key.character;
        if (echo == Echo::kUpperCase && c >= 'a' && c <= 'z')
          c = static_cast<char>(c - 'a' + 'A');  // as ES_UPPERCASE
        out[length++] = c;
        out[length] = '\0';
        if (echo != Echo::kHidden) {
          const char shown[2] = {c, '\0'};
          terminal.Write(shown);
        }
        break;
      }
    }
  }
}
