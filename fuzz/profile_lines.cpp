// Line splitting and the one-place change check for the provider's write fuzzing.
#include "fuzz/profile_lines.h"

#include <algorithm>

namespace fuzz {
namespace {

bool HasEnding(const std::string& line) {
  return !line.empty() && (line.back() == '\n' || line.back() == '\r');
}

// Old line a is still there as b: the same bytes, or the unterminated last line now with an ending.
bool SameLine(const std::string& a, const std::string& b, bool aIsLast) {
  if (a == b) return true;
  if (!aIsLast || HasEnding(a) || b.size() <= a.size() || b.compare(0, a.size(), a) != 0) return false;
  const std::string ending = b.substr(a.size());
  return ending == "\r\n" || ending == "\n" || ending == "\r";
}

}  // namespace

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t begin = 0;
  while (begin < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", begin);
    if (end == std::string::npos) {
      end = bytes.size();
    } else {
      end += (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1;
    }
    lines.push_back(bytes.substr(begin, end - begin));
    begin = end;
  }
  return lines;
}

bool ChangedAtOnePlace(const std::string& before, const std::string& after, size_t removed, size_t added) {
  const std::vector<std::string> a = SplitLines(before);
  const std::vector<std::string> b = SplitLines(after);
  const size_t common = std::min(a.size(), b.size());
  size_t head = 0;
  while (head < common && SameLine(a[head], b[head], head + 1 == a.size())) ++head;
  size_t tail = 0;
  while (tail < common - head &&
         SameLine(a[a.size() - 1 - tail], b[b.size() - 1 - tail], tail == 0)) {
    ++tail;
  }
  return a.size() - head - tail <= removed && b.size() - head - tail <= added;
}

}  // namespace fuzz
