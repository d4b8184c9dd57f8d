// The value clean-up on random texts: TrimText and SplitComment against a plain model, and
// ReadProfileValue through a scratch profile file (KORVAINI points at the scratch folder) with any
// buffer length and both comment settings: the text, its length and the NUL fill of the buffer.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/platform.h"
#include "profile/profile_limits.h"
#include "profile/profile_path.h"
#include "profile/profile_value.h"
#include "profile/text_routines.h"
#include "state/module_state.h"
#include "tests/support/file_bytes.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/scratch_folder.h"

namespace {

inline constexpr size_t kMaxText = 400;  // past the 255 characters a profile value is read to
inline constexpr int kMaxLength = 300;   // destination lengths from 0 to past a whole value

bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string Trimmed(std::string_view s) {
  while (!s.empty() && Space(s.front())) s.remove_prefix(1);
  while (!s.empty() && Space(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// A heap copy of text of exactly its size, so ASan sees any write past it.
std::unique_ptr<char[]> Copy(const std::string& text) {
  auto p = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(p.get(), text.c_str(), text.size() + 1);
  return p;
}

void CheckTextRoutines(const std::string& text) {
  auto trimmed = Copy(text);
  TrimText(trimmed.get());
  fuzz::Require(trimmed.get() == Trimmed(text), "TrimText differs from the trim");

  auto split = Copy(text);
  const char* comment = SplitComment(split.get());
  fuzz::Require(comment == g_module.comment, "SplitComment returns another buffer");
  const size_t semicolon = text.find(';');
  if (semicolon == std::string::npos) {
    fuzz::Require(split.get() == text && comment[0] == '\0', "text without ';' changed");
    return;
  }
  fuzz::Require(split.get() == Trimmed(std::string_view(text).substr(0, semicolon)),
                "text before ';' differs");
  std::string rest = text.substr(semicolon + 1).substr(0, kCommentSize - 1);
  fuzz::Require(comment == Trimmed(rest), "comment differs from the trimmed rest");
}

void CheckReadProfileValue(const std::string& value, int keepComment, int len) {
  const char* path = GetProfilePath();
  WriteFileBytesOrAbort(path, "[Section]\r\nKey=" + value + "\r\n");
  char stored[kValueSize];  // what the provider hands the reader
  platform::GetPrivateProfileStringA("Section", "Key", "", stored, kValueSize, path);
  std::string expect = stored;
  if (keepComment == 0) expect = expect.substr(0, expect.find(';'));
  expect = Trimmed(expect);
  if (len >= 1 && expect.size() > static_cast<size_t>(len - 1)) expect.resize(static_cast<size_t>(len - 1));

  const size_t bytes = static_cast<size_t>(len > 0 ? len : 0);
  GuardedBuffer guarded(bytes);
  char* dest = guarded.data();
  const int got = ReadProfileValue("Section", "Key", keepComment, dest, len);
  fuzz::Require(guarded.GuardsIntact(), "write outside the destination");
  if (len < 1) {
    fuzz::Require(got == 0, "no destination but a length returned");
    return;
  }
  fuzz::Require(got == static_cast<int>(expect.size()), "ReadProfileValue length differs");
  fuzz::Require(std::memcmp(dest, expect.c_str(), expect.size()) == 0, "ReadProfileValue text differs");
  // A missing or empty value leaves the destination as the empty text; a value read clears the rest.
  const size_t cleared = stored[0] == '\0' ? 1 : bytes;
  for (size_t i = expect.size(); i < cleared; ++i)
    fuzz::Require(dest[i] == '\0', "destination not NUL-filled");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("KORVAINI", ProcessScratchFolder().c_str(), 1);
  fuzz::Require(GetProfilePath()[0] != '\0', "no profile path in the scratch folder");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int len = in.ConsumeIntegralInRange<int>(-1, kMaxLength);
  const int keepComment = in.ConsumeBool() ? 1 : 0;
  const std::string text = in.ConsumeRandomLengthString(kMaxText).c_str();  // as far as C sees it
  CheckTextRoutines(text);
  // A value is one line of the file: a line break would end it, so the stored value is cut there.
  CheckReadProfileValue(text.substr(0, text.find_first_of("\r\n")), keepComment, len);
  return 0;
}
