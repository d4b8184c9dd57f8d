// The one-place change check: the common head and tail of the two files are the untouched bytes.
#include "fuzz/change_check.h"

#include <algorithm>

namespace fuzz {
namespace {

size_t LineEndings(const std::string& bytes, size_t begin, size_t end) {
  size_t count = 0;
  for (size_t i = begin; i < end; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= end || bytes[i + 1] != '\n'))) ++count;
  }
  return count;
}

}  // namespace

bool ChangedAtOnePlace(const std::string& before, const std::string& after, size_t removed, size_t added) {
  const size_t common = std::min(before.size(), after.size());
  size_t head = 0;
  while (head < common && before[head] == after[head]) ++head;
  size_t tail = 0;
  while (tail < common - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
  return LineEndings(before, head, before.size() - tail) <= removed &&
         LineEndings(after, head, after.size() - tail) <= added;
}

}  // namespace fuzz
