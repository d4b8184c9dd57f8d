// The controlling terminal, for the dialogs' Linux side. Opened only when the process has one and is
// in its foreground (a service, a pipeline or a background job gets none, so nothing ever waits);
// keys are read one at a time with echo under our control, and the settings are restored on every path.
#pragma once
#include <termios.h>

#include <cstddef>

// The controlling terminal in key-at-a-time mode for as long as this object lives.
class TerminalSession {
 public:
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // False when there is no usable terminal: the dialogs then answer -1.
  bool IsOpen() const { return fd_ >= 0; }
  // Writes text; control characters other than '\n' show as '?', so an entry cannot steer the terminal.
  void Write(const char* text) const;
  // Takes the last character shown off the screen (what Backspace shows).
  void EraseLast() const;
  void Bell() const;

  enum class KeyKind { kCharacter, kEnter, kErase, kCancel, kEnd };
  struct Key {
    KeyKind kind;
    char character;  // for kCharacter
  };
  // The next key. Escape alone, Ctrl-C and Ctrl-D cancel; the sequences of arrow and function keys are
  // skipped; end of input or an error gives kEnd.
  Key ReadKey() const;

 private:
  bool ReadByte(unsigned char* byte, int timeoutMs) const;
  void SkipEscapeSequence() const;

  int fd_ = -1;
  bool restore_ = false;
  termios saved_{};
};

enum class Echo { kShown, kUpperCase, kHidden };
enum class FieldEnd { kAccepted, kCancelled };

// Reads one line into out (size bytes, at most size - 1 characters; further keys ring the bell) until
// Enter. Cancel keys and end of input give kCancelled. kUpperCase turns 'a'..'z' to upper case as typed.
FieldEnd ReadField(const TerminalSession& terminal, char* out, size_t size, Echo echo);
