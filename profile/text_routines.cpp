// The comment split, trim and upper-case conversion of profile values, on plain ASCII classes so the
// result never depends on the locale of the program that loaded the library.
#include "profile/text_routines.h"

#include <cstring>

#include "base/text_copy.h"
#include "state/module_state.h"

namespace {

char FoldToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool IsSpaceByte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char* SplitComment(char* text) {
  g_module.comment[0] = '\0';
  if (text == nullptr) return g_module.comment;
  char* semicolon = std::strchr(text, ';');
  if (semicolon == nullptr) return g_module.comment;
  // Values are read into 256 bytes, so a comment always fits; a longer text from elsewhere is cut.
  CopyText(g_module.comment, semicolon + 1);
  TrimText(g_module.comment);
  *semicolon = '\0';
  TrimText(text);
  return g_module.comment;
}

void TrimText(char* text) {
  if (text == nullptr) return;
  size_t lead = 0;
  while (IsSpaceByte(text[lead])) ++lead;
  size_t length = std::strlen(text + lead);
  if (lead > 0) std::memmove(text, text + lead, length + 1);
  while (length > 0 && IsSpaceByte(text[length - 1])) text[--length] = '\0';
}

char* UpperCaseText(char* text) {
  if (text == nullptr) return text;
  for (char* p = text; *p != '\0'; ++p) *p = FoldToUpper(*p);
  return text;
}

std::string FoldedText(const char* text) {
  std::string folded(text != nullptr ? text : "");
  for (char& c : folded) c = FoldToUpper(c);
  return folded;
}

bool SameTextIgnoringCase(const char* a, const char* b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  for (; FoldToUpper(*a) == FoldToUpper(*b); ++a, ++b) {
    if (*a == '\0') return true;
  }
  return false;
}
