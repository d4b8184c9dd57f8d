// What the tool says when the library's profile provider failed: the reason the failed read or write
// itself gave, never one the tool guesses by looking at the file on its own (a check done beforehand
// would drift from the provider's rules and race with the file).
#pragma once
#include <string>
#include <vector>

#include "platform/platform.h"

enum class MissingProfile {
  kAllowed,  // a missing file reads as defaults, which the command shows
  kNoted,    // a missing file reads as defaults, and the command says that the file does not exist
  kFails,    // the command needs the file itself
};

// Ends the command with "cannot read PATH: reason" when the library's last profile read did not read
// the file and answered with defaults instead (a folder, a FIFO, a file it may not read ...). With
// kNoted, a missing file is noted on stderr, so that an answer such as "no keys" is not taken for what
// a file says.
void RequireProfileRead(MissingProfile missing);

// For a command that goes on as the library does whatever the file: notes on stderr that the library
// could not read the profile (it went on as with an empty one), or that its last write failed, each
// with the reason the call gave.
void NoteProfileFailures();

// Writes key in section of the profile file at path (value null removes the key) through the provider,
// or ends the command with "cannot write PATH: reason" as the failed write gave it; after says what
// became of the file, when there is more to say.
void WriteProfileKey(const std::string& path, const std::string& section, const std::string& key,
                     const char* value, const std::string& after = "");

// Applies the edits to the profile file at path as one change of the file, or ends the command as
// WriteProfileKey does (the file is then unchanged).
void WriteProfileEdits(const std::string& path, const std::vector<platform::ProfileKeyEdit>& edits,
                       const std::string& after = "");

// Ends the command when a section and key, written as given, would read back as other names.
void RequireNamesReadBack(const std::string& section, const std::string& key);

// Ends the command when the profile file at path is UTF-16 and text (what names it: "the value") has
// bytes that are not UTF-8: the provider would store a '?' for each, so what it wrote would not be
// what was asked.
void RequireStorableText(const std::string& path, const std::string& what, const std::string& text);
