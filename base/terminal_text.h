// What a terminal is shown of a text that came from a file: control characters (other than a line
// break) and DEL as '?', so that bytes stored in a profile cannot move the cursor, retitle the window
// or reprogram the terminal of whoever looks at them. The dialogs and the admin tool both show text
// through this rule.
#pragma once

inline bool IsTerminalControl(unsigned char c) { return (c < 0x20 && c != '\n') || c == 0x7F; }

inline char ShownOnTerminal(char c) { return IsTerminalControl(static_cast<unsigned char>(c)) ? '?' : c; }
