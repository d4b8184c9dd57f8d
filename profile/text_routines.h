// The text clean-up routines applied to profile values and connection entries, and the letter-case
// blind comparison that names of sections, keys and servers use.
#pragma once
#include <string>

// Cuts text at its first ';': the trimmed rest goes to the module's comment buffer, the text before it
// is trimmed. Without ';' the text is left as it is and the comment buffer emptied. Returns the buffer.
// A null text only empties the buffer.
char* SplitComment(char* text);

// True for the six whitespace bytes of the trim (space, \t, \n, \v, \f, \r).
bool IsSpaceByte(char c);

// Removes leading and trailing whitespace (space, \t, \n, \v, \f, \r) in place. Bytes 0x80..0xFF are
// never whitespace, whatever locale the calling program set. A null text is ignored.
void TrimText(char* text);

// Converts text to upper case in place ('a'..'z' only) and returns it.
char* UpperCaseText(char* text);

// True when a and b are equal once ASCII letters are folded (the runtime's _stricmp in the default
// locale); other bytes compare exactly. A null text reads as the empty text.
bool SameTextIgnoringCase(const char* a, const char* b);

// text with its ASCII letters folded as SameTextIgnoringCase folds them: texts it finds equal have the
// same folded text, so a set of folded texts finds repeats in one pass.
std::string FoldedText(const char* text);
