// A caller's buffer of an exact size with sentinel bytes on both sides, so a test can show that
// nothing was written outside it, and what was written inside.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

class GuardedBuffer {
 public:
  static constexpr size_t kGuard = 32;       // sentinel bytes on each side of the stated buffer
  static constexpr char kSentinel = '\xA5';  // a byte that no test's text holds

  // The stated buffer starts filled with fill, so bytes the callee left alone are visible too.
  explicit GuardedBuffer(size_t size, char fill = '@')
      : bytes_(std::string(kGuard, kSentinel) + std::string(size, fill) + std::string(kGuard, kSentinel)),
        size_(size),
        initial_(Bytes()) {}
  // The stated buffer starts with the text initial (cut to fit) and its NUL, as a caller's text.
  GuardedBuffer(size_t size, std::string_view initial) : GuardedBuffer(size) {
    if (size == 0) return;
    const size_t length = std::min(size - 1, initial.size());
    bytes_.replace(kGuard, length, initial.substr(0, length));
    bytes_[kGuard + length] = '\0';
    initial_ = Bytes();
  }

  char* data() { return bytes_.data() + kGuard; }
  const char* data() const { return bytes_.data() + kGuard; }
  size_t size() const { return size_; }

  // True when every sentinel byte before and after the stated buffer is as it was.
  bool GuardsIntact() const {
    for (size_t i = 0; i < kGuard; ++i) {
      if (bytes_[i] != kSentinel || bytes_[kGuard + size_ + i] != kSentinel) return false;
    }
    return true;
  }
  // True when no byte inside or around the stated buffer was written.
  bool Untouched() const { return GuardsIntact() && Bytes() == initial_; }

  // The stated buffer's bytes, NULs and all.
  std::string Bytes() const { return std::string(data(), size_); }
  // The text at the start of the buffer; "<unterminated>" when no NUL lies within the stated size.
  std::string Text() const {
    const void* nul = std::memchr(data(), '\0', size_);
    if (nul == nullptr) return "<unterminated>";
    return std::string(data(), static_cast<const char*>(nul));
  }

 private:
  std::string bytes_;
  size_t size_;
  std::string initial_;
};

// n characters of a pattern that shows where a cut fell: 'a'..'z' repeated, starting at first.
inline std::string Pattern(size_t n, char first = 'a') {
  std::string text(n, ' ');
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + (first - 'a' + i) % 26);
  return text;
}
