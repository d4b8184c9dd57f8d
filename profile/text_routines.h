// The text clean-up routines applied to profile values and connection entries.
#pragma once

// Cuts text at its first ';': the trimmed rest goes to the module's comment buffer, the text before it
// is trimmed. Without ';' the text is left as it is and the comment buffer emptied. Returns the buffer.
char* SplitComment(char* text);

// Removes leading and trailing whitespace (space, \t, \n, \v, \f, \r) in place.
void TrimText(char* text);

// Converts text to upper case in place ('a'..'z' only) and returns it.
char* UpperCaseText(char* text);
