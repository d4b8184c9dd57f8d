// Read/write round trips through the Linux profile provider on random files: after a write the key
// reads back as the value written (trimmed, one pair of outer quotes dropped), and every line the write
// did not concern is byte-identical. Deletes change one place only. A UTF-16LE file is compared by its
// text and must stay UTF-16LE. What the provider refuses (line breaks in names or values, UTF-16BE
// files, UTF-16LE files that would not come back byte for byte) must leave the file as it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/change_check.h"
#include "fuzz/fuzz_support.h"
#include "platform/platform.h"
#include "platform/profile_text/profile_encoding.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"

namespace {

inline constexpr size_t kMaxName = 40;       // names and values longer than any seed's
inline constexpr size_t kMaxValue = 120;     // a value well within the read buffer below
inline constexpr uint32_t kReadSize = 4096;  // holds any value written here and its NUL
inline constexpr char kAbsent[] =
    "\x01"
    "absent";  // a default no written value can equal

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v'; }
bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }
bool EdgesClean(std::string_view s) { return s.empty() || (!IsBlank(s.front()) && !IsBlank(s.back())); }

// A section name that reads back as written: no ']' and nothing the trims would take.
bool PlainSection(std::string_view s) {
  return !HasLineBreak(s) && s.find(']') == std::string_view::npos && EdgesClean(s);
}

// A key that makes a key line and reads back as written: no '=', not a comment or header start.
bool PlainKey(std::string_view s) {
  return !HasLineBreak(s) && s.find('=') == std::string_view::npos && EdgesClean(s) &&
         (s.empty() || (s.front() != ';' && s.front() != '['));
}

// What a read of a stored value gives: blanks trimmed, then one pair of the same outer quotes dropped.
std::string ReadBack(std::string_view v) {
  while (!v.empty() && IsBlank(v.front())) v.remove_prefix(1);
  while (!v.empty() && IsBlank(v.back())) v.remove_suffix(1);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::string(v);
}

std::string Read(const std::string& section, const std::string& key, const std::string& path) {
  std::string out(kReadSize, '\0');
  const uint32_t n = platform::GetPrivateProfileStringA(section.c_str(), key.c_str(), kAbsent, out.data(),
                                                        kReadSize, path.c_str());
  out.resize(n);
  return out;
}

namespace provider = platform::provider;

// The text a write edits: a UTF-16LE file's as UTF-8, any other file's bytes as they are.
std::string TextOf(const std::string& file, bool utf16) {
  return utf16 ? provider::Utf16LeToUtf8(std::string_view(file).substr(2)) : file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const uint8_t form = in.ConsumeIntegral<uint8_t>() % 3;  // 0 set, 1 delete key, 2 delete section
  const std::string section = in.ConsumeRandomLengthString(kMaxName).c_str();  // as far as C sees it
  const std::string key = in.ConsumeRandomLengthString(kMaxName).c_str();
  const std::string value = in.ConsumeRandomLengthString(kMaxValue).c_str();
  const std::string before = in.ConsumeRemainingBytesAsString();
  const std::string path = ProcessScratchFolder() + "/write.ini";
  WriteFileBytesOrAbort(path, before);

  const char* keyArg = form == 2 ? nullptr : key.c_str();
  const char* valueArg = form == 0 ? value.c_str() : nullptr;
  const bool written = platform::WritePrivateProfileStringA(section.c_str(), keyArg, valueArg, path.c_str());
  const std::string after = ReadFileBytes(path).value_or("");

  const bool breaks =
      HasLineBreak(section) || (form != 2 && HasLineBreak(key)) || (form == 0 && HasLineBreak(value));
  const platform::ProfileEncoding encoding = provider::EncodingOf(before);
  const bool utf16 = encoding == platform::ProfileEncoding::kUtf16Le;
  const bool unwritable =
      encoding == platform::ProfileEncoding::kUtf16Be || (utf16 && !provider::Utf16LeRoundTrips(before));
  if (breaks || unwritable) {
    fuzz::Require(!written, "a refused write reported success");
    fuzz::Require(after == before, "a refused write changed the file");
    return 0;
  }
  fuzz::Require(written, "a write into a writable folder failed");
  if (utf16) fuzz::Require(provider::EncodingOf(after) == encoding, "a UTF-16LE file lost its encoding");
  const std::string beforeText = TextOf(before, utf16);
  const std::string afterText = TextOf(after, utf16);
  // Into a UTF-16LE file a byte of no UTF-8 character is written as '?', so only UTF-8 reads back.
  auto kept = [utf16](const std::string& text) {
    return !utf16 || provider::Utf16LeToUtf8(provider::Utf8ToUtf16Le(text)) == text;
  };
  const bool textKept = kept(section) && kept(key) && kept(value);
  if (form == 2) return 0;  // a section delete keeps the section's comments: no one-place rule
  if (form == 1) {
    fuzz::Require(fuzz::ChangedAtOnePlace(beforeText, afterText, 1, 0), "a key delete changed other lines");
    return 0;
  }
  // At most one line replaced; at most three endings added: a line break after an unterminated last
  // line, a new section's header and its key line.
  const bool onePlace = fuzz::ChangedAtOnePlace(beforeText, afterText, 1, 3);
  const bool readBack =
      !PlainSection(section) || !PlainKey(key) || !textKept || Read(section, key, path) == ReadBack(value);
  if (!onePlace || !readBack) {
    fuzz::Show("section", section);
    fuzz::Show("key", key);
    fuzz::Show("value", value);
    fuzz::Show("before", before);
    fuzz::Show("after", after);
    fuzz::Show("read", Read(section, key, path));
  }
  fuzz::Require(onePlace, "a write changed lines it did not concern");
  fuzz::Require(readBack, "the key does not read back as written");
  return 0;
}
