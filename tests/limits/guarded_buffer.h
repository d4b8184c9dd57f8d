// A caller's buffer of an exact size with sentinel bytes on both sides, so a test can show that
// nothing was written outside it.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

class GuardedBuffer {
 public:
  static constexpr size_t kGuard = 32;  // sentinel bytes on each side of the stated buffer
  static constexpr char kSentinel = '#';

  // The stated buffer starts filled with fill, so bytes the callee left alone are visible too.
  explicit GuardedBuffer(size_t size, char fill = '@')
      : bytes_(kGuard + size + kGuard, kSentinel), size_(size) {
    std::memset(data(), fill, size);
  }

  char* data() { return bytes_.data() + kGuard; }
  size_t size() const { return size_; }

  // True when every sentinel byte before and after the stated buffer is as it was.
  bool GuardsIntact() const {
    for (size_t i = 0; i < kGuard; ++i) {
      if (bytes_[i] != kSentinel || bytes_[kGuard + size_ + i] != kSentinel) return false;
    }
    return true;
  }

  // The text at the start of the buffer; "<unterminated>" when no NUL lies within the stated size.
  std::string Text() const {
    const char* start = bytes_.data() + kGuard;
    const void* nul = std::memchr(start, '\0', size_);
    if (nul == nullptr) return "<unterminated>";
    return std::string(start, static_cast<const char*>(nul));
  }

 private:
  std::vector<char> bytes_;
  size_t size_;
};

// n characters of a pattern that shows where a cut fell: 'a'..'z' repeated, starting at first.
inline std::string Pattern(size_t n, char first = 'a') {
  std::string text(n, ' ');
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + (first - 'a' + i) % 26);
  return text;
}
