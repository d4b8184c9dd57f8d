// UTF-16 profiles: a file with the UTF-16LE byte order mark is read as its text in UTF-8 (the code
// page of Linux), as Windows reads it into the ANSI code page; the encoding query tells it apart.
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/provider_folder.h"

namespace {

using ProviderUtf16 = ProviderFolder;

// The bytes of a UTF-16LE file of text, its byte order mark first.
std::string Utf16LeFile(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

TEST_F(ProviderUtf16, LittleEndianFileReadsAsUtf8) {
  // A surrogate without its partner has no character: it reads as '?'. The odd last byte is no unit.
  Put(Utf16LeFile(u"; comment\r\n[S\u00E9]\r\nkey=v\u00E4lue\r\nemoji = \U0001F600 \r\nlone=a\xD800"
                  u"b\r\n=empty\r\n[S]\r\nn=42\r\n") +
      "\x41");
  struct Row {
    const char* label;
    const char* section;
    const char* key;
    uint32_t ret;
    std::string_view text;
  } const kRows[] = {
      {"value with a two-byte character", "S\xC3\xA9", "key", 6, "v\xC3\xA4lue"},
      {"character beyond the first plane, blanks trimmed", "S\xC3\xA9", "emoji", 4, "\xF0\x9F\x98\x80"},
      {"surrogate without partner", "S\xC3\xA9", "lone", 3, "a?b"},
      {"key list, the empty name too", "S\xC3\xA9", nullptr, 16,
       std::string_view("key\0emoji\0lone\0\0\0", 17)},
      {"section list", nullptr, nullptr, 6, std::string_view("S\xC3\xA9\0S\0\0", 7)},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.label);
    GuardedBuffer buffer(64);
    EXPECT_EQ(platform::GetPrivateProfileStringA(row.section, row.key, "", buffer.data(), buffer.size(),
                                                 path_.c_str()),
              row.ret);
    EXPECT_EQ(buffer.Bytes().substr(0, row.text.size()), row.text);
    EXPECT_TRUE(buffer.GuardsIntact());
  }
  EXPECT_EQ(platform::GetPrivateProfileIntA("S", "n", 7, path_.c_str()), 42u);
}

TEST_F(ProviderUtf16, LineBreaksOfEveryKindAndBigEndianFiles) {
  char value[16];
  Put(Utf16LeFile(u"[S]\nk=lf\rl=cr"));
  EXPECT_EQ(platform::GetPrivateProfileStringA("S", "l", "", value, sizeof value, path_.c_str()), 2u);
  EXPECT_STREQ(value, "cr");
  // Windows does not know the UTF-16BE mark; its bytes make no line the provider could read.
  Put(std::string_view("\xFE\xFF\0[\0S\0]\0\r\0\n\0k\0=\0v", 18));
  EXPECT_EQ(platform::GetPrivateProfileStringA("S", "k", "d", value, sizeof value, path_.c_str()), 1u);
  EXPECT_STREQ(value, "d");
}

// Writes edit the text and write it back in UTF-16LE: every unit outside the edited lines stays.
TEST_F(ProviderUtf16, LittleEndianFileIsWrittenBackInUtf16) {
  const std::u16string before = u"; caf\u00E9 \U0001F600\n[S]\nk=1\n\n[T]\nx=\u00E4\n";
  struct Row {
    const char* label;
    const char* section;
    const char* key;
    const char* value;
    std::u16string after;
  } const kRows[] = {
      {"value replaced", "S", "k", "2", u"; caf\u00E9 \U0001F600\n[S]\nk=2\n\n[T]\nx=\u00E4\n"},
      {"key added, UTF-8 value", "S", "n", "\xC3\xB6\xF0\x9F\x98\x80",
       u"; caf\u00E9 \U0001F600\n[S]\nk=1\nn=\u00F6\U0001F600\n\n[T]\nx=\u00E4\n"},
      {"byte of no UTF-8 character", "S", "k",
       "a\xE9"
       "b",
       u"; caf\u00E9 \U0001F600\n[S]\nk=a?b\n\n[T]\nx=\u00E4\n"},
      {"key deleted", "T", "x", nullptr, u"; caf\u00E9 \U0001F600\n[S]\nk=1\n\n[T]\n"},
      {"section deleted", "S", nullptr, nullptr, u"; caf\u00E9 \U0001F600\n\n[T]\nx=\u00E4\n"},
      {"section added", "U", "k", "v", u"; caf\u00E9 \U0001F600\n[S]\nk=1\n\n[T]\nx=\u00E4\n[U]\nk=v\n"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.label);
    Put(Utf16LeFile(before));
    EXPECT_TRUE(platform::WritePrivateProfileStringA(row.section, row.key, row.value, path_.c_str()));
    EXPECT_EQ(Take(), Utf16LeFile(row.after));
  }
  // A rename is the same kind of edit: only the name's units change.
  Put(Utf16LeFile(before));
  EXPECT_TRUE(platform::RenameProfileKey("T", "x", "\xC3\xA4x", path_.c_str()));
  EXPECT_EQ(Take(), Utf16LeFile(u"; caf\u00E9 \U0001F600\n[S]\nk=1\n\n[T]\n\u00E4x=\u00E4\n"));
  // A set of edits too, each edit on the text the one before left: the file is written once, in UTF-16LE.
  using Kind = platform::ProfileKeyEdit::Kind;
  const platform::ProfileKeyEdit kSet[] = {{Kind::kRename, "T", "x", "\xC3\xA4x"},
                                           {Kind::kWrite, "S", "k", "\xC3\xA4x"}};
  Put(Utf16LeFile(before));
  EXPECT_TRUE(platform::ApplyProfileEdits(kSet, std::size(kSet), path_.c_str()));
  EXPECT_EQ(Take(), Utf16LeFile(u"; caf\u00E9 \U0001F600\n[S]\nk=\u00E4x\n\n[T]\n\u00E4x=\u00E4\n"));
  // A file of nothing but its mark gains a line break before its first section, as on Windows; so does
  // one that a set of edits writes first.
  for (const bool asSet : {false, true}) {
    SCOPED_TRACE(asSet ? "a set" : "a single write");
    Put(Utf16LeFile(u""));
    const platform::ProfileKeyEdit kTwo[] = {{Kind::kWrite, "S", "k", "v"}, {Kind::kWrite, "S", "j", "w"}};
    EXPECT_TRUE(asSet ? platform::ApplyProfileEdits(kTwo, std::size(kTwo), path_.c_str())
                      : platform::WritePrivateProfileStringA("S", "k", "v", path_.c_str()));
    EXPECT_EQ(Take(), Utf16LeFile(asSet ? u"\r\n[S]\r\nk=v\r\nj=w\r\n" : u"\r\n[S]\r\nk=v\r\n"));
  }
}

// A file whose text would not come back byte for byte, and a UTF-16BE file, are never rewritten.
TEST_F(ProviderUtf16, FilesThatWouldChangeAreNotWritten) {
  const std::string kFiles[] = {
      Utf16LeFile(u"[S]\r\nk=a\xD800\r\n"),                   // a surrogate without partner
      Utf16LeFile(u"[S]\r\nk=1\r\n") + "\x41",                // an odd last byte
      std::string("\xFE\xFF\0[\0S\0]\0\r\0\nk\0=\0001", 17),  // UTF-16BE
  };
  for (const std::string& file : kFiles) {
    Put(file);
    EXPECT_FALSE(platform::WritePrivateProfileStringA("S", "k", "v", path_.c_str()));
    EXPECT_FALSE(platform::WritePrivateProfileStringA("S", nullptr, nullptr, path_.c_str()));
    EXPECT_EQ(Take(), file);
    EXPECT_TRUE(Others().empty());
  }
}

TEST_F(ProviderUtf16, EncodingQuery) {
  struct Row {
    const char* label;
    std::string_view bytes;
    bool missing;
    platform::ProfileEncoding encoding;
  } const kRows[] = {
      {"UTF-16LE", "\xFF\xFE[\0S\0]\0", false, platform::ProfileEncoding::kUtf16Le},
      {"UTF-16LE mark alone", "\xFF\xFE", false, platform::ProfileEncoding::kUtf16Le},
      {"UTF-16BE", "\xFE\xFF\0[\0S\0]", false, platform::ProfileEncoding::kUtf16Be},
      {"8-bit text", "[S]\r\nk=v\r\n", false, platform::ProfileEncoding::kBytes},
      {"UTF-8 mark: 8-bit text to Windows", "\xEF\xBB\xBF[S]\r\n", false, platform::ProfileEncoding::kBytes},
      {"one byte", "\xFF", false, platform::ProfileEncoding::kBytes},
      {"missing file", "", true, platform::ProfileEncoding::kBytes},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.label);
    std::remove(path_.c_str());
    if (!row.missing) Put(row.bytes);
    EXPECT_EQ(platform::GetProfileEncoding(path_.c_str()), row.encoding);
  }
}

}  // namespace
