// Write fidelity on real-looking profile files: after each change the file equals the original with
// exactly the expected lines changed, whatever its line breaks, comments, blanks and indentation.
#include <vector>

#include "platform/platform.h"
#include "tests/support/provider_folder.h"

namespace {

struct Step {
  const char* section;
  const char* key;
  const char* value;  // null deletes the key (or, with a null key, the section)
};

struct WriteCase {
  const char* label;
  const char* before;  // null: no file
  std::vector<Step> steps;
  const char* after;
};

const WriteCase kWriteCases[] = {
    {"LF file: replaced line keeps LF, the rest is untouched",
     "; korva\n[Brontel]\nMServer=a\n\n[Servers]\n  s1 = h:1 ; note\n",
     {{"Brontel", "MServer", "b"}},
     "; korva\n[Brontel]\nMServer=b\n\n[Servers]\n  s1 = h:1 ; note\n"},
    {"LF file: new key before the blank line that ends the section",
     "[A]\nk=1\n\n[B]\n",
     {{"A", "n", "2"}},
     "[A]\nk=1\nn=2\n\n[B]\n"},
    {"LF file without final line break: one LF added before the new key",
     "[A]\nk=1",
     {{"A", "n", "2"}},
     "[A]\nk=1\nn=2\n"},
    {"LF file without final line break: new section", "[A]\nk=1", {{"B", "n", "2"}}, "[A]\nk=1\n[B]\nn=2\n"},
    {"no line break at all: CRLF", "[A]", {{"A", "k", "v"}}, "[A]\r\nk=v\r\n"},
    {"empty file: no leading line break", "", {{"A", "k", "v"}}, "[A]\r\nk=v\r\n"},
    {"CR-only file stays CR-only", "[A]\rk=1\r", {{"A", "k", "2"}, {"A", "j", "3"}}, "[A]\rk=2\rj=3\r"},
    {"mixed line breaks: the first one decides, others stay",
     "[A]\nk=1\r\nj=2\r\n",
     {{"A", "j", "3"}},
     "[A]\nk=1\r\nj=3\n"},
    {"CRLF with comments and indentation: delete one key",
     ";top\r\n[Servers]\r\n\t;note\r\n  s1 = one\r\n  s2 = two\r\n\r\n[X]\r\n",
     {{"Servers", "s1", nullptr}},
     ";top\r\n[Servers]\r\n\t;note\r\n  s2 = two\r\n\r\n[X]\r\n"},
    {"keys before the first header are left alone",
     "orphan=1\n[A]\nk=1\n",
     {{"A", "orphan", "2"}},
     "orphan=1\n[A]\nk=1\norphan=2\n"},
    {"UTF-8 mark on a comment line: later headers are found",
     "\xEF\xBB\xBF; c\n[A]\nk=1\n",
     {{"A", "k", "2"}},
     "\xEF\xBB\xBF; c\n[A]\nk=2\n"},
    {"indented header with text after ']'",
     "  [ A ]  ; note\nk=1\n",
     {{"A", "n", "2"}},
     "  [ A ]  ; note\nk=1\nn=2\n"},
    {"a line without '=' counts as an entry for placement",
     "[A]\nk=1\nentry\n;c\n",
     {{"A", "n", "2"}},
     "[A]\nk=1\nentry\nn=2\n;c\n"},
    {"delete section: entries go, comments and blank lines stay",
     "[A]\nk=1\n\nentry\n;c\n[B]\nx=1\n",
     {{"A", nullptr, nullptr}},
     "\n;c\n[B]\nx=1\n"},
    {"delete section: only the first of two",
     "[A]\nk=1\n[B]\n[a]\nk=2\n",
     {{"A", nullptr, nullptr}},
     "[B]\n[a]\nk=2\n"},
    {"delete the unterminated last line", "[A]\nk=1\nj=2", {{"A", "j", nullptr}}, "[A]\nk=1\n"},
    {"delete then write moves the key to the end of its section's keys",
     "[Servers]\r\na=1\r\nb=2\r\n;tail\r\n[X]\r\n",
     {{"Servers", "a", nullptr}, {"Servers", "a", "9"}},
     "[Servers]\r\nb=2\r\na=9\r\n;tail\r\n[X]\r\n"},
    {"new keys keep the order they were written in",
     nullptr,
     {{"S", "z", "1"}, {"S", "a", "1"}, {"S", "y", "1"}, {"S", "b", "1"}},
     "[S]\r\nz=1\r\na=1\r\ny=1\r\nb=1\r\n"},
    {"existing keys keep their places",
     "[S]\r\nb=value\r\na=value\r\n",
     {{"S", "z", "1"}, {"S", "b", "1"}, {"S", "y", "1"}, {"S", "a", "1"}},
     "[S]\r\nb=1\r\na=1\r\nz=1\r\ny=1\r\n"},
    {"comments written through the call come out in reverse",
     nullptr,
     {{"S", "z", "1"}, {"S", ";y", "1"}, {"S", "a", "1"}, {"S", ";b", "1"}, {"S", ";c", "1"}},
     "[S]\r\nz=1\r\na=1\r\n;c=1\r\n;b=1\r\n;y=1\r\n"},
    {"empty key name", "[S]\r\n", {{"S", "", ";not a comment"}}, "[S]\r\n=;not a comment\r\n"},
};

using ProviderWrites = ProviderFolder;

TEST_F(ProviderWrites, EachChangeTouchesOnlyItsLines) {
  for (const WriteCase& row : kWriteCases) {
    SCOPED_TRACE(row.label);
    std::filesystem::remove(path_);
    if (row.before != nullptr) Put(row.before);
    for (const Step& step : row.steps) {
      EXPECT_TRUE(platform::WritePrivateProfileStringA(step.section, step.key, step.value, path_.c_str()));
    }
    EXPECT_EQ(Take().value_or("<missing>"), row.after);
    EXPECT_TRUE(Others().empty());
  }
}

struct RenameCase {
  const char* label;
  const char* before;  // null: no file
  const char* key;
  const char* newKey;
  const char* after;  // null: no file
};

const RenameCase kRenameCases[] = {
    {"the first of three keeps its place, its blanks, value and comment",
     "; servers\r\n[Servers]\r\n  prod = TCP:p,1 ; main\r\ntest=TCP:t,1\r\ndev=TCP:d,1\r\n\r\n[Brontel]\r\n",
     "PROD", "live",
     "; servers\r\n[Servers]\r\n  live = TCP:p,1 ; main\r\ntest=TCP:t,1\r\ndev=TCP:d,1\r\n\r\n[Brontel]\r\n"},
    {"letter case only: a new spelling", "[Servers]\nprod=1\nDEV=2\n", "prod", "Prod",
     "[Servers]\nProd=1\nDEV=2\n"},
    {"the caller's spaces are dropped", "[Servers]\nprod=1\n", " prod ", " live ", "[Servers]\nlive=1\n"},
    {"the unterminated last line", "[Servers]\nprod=1", "prod", "live", "[Servers]\nlive=1"},
    {"only the first section of the name", "[Servers]\nprod=1\n[servers]\nprod=2\n", "prod", "live",
     "[Servers]\nlive=1\n[servers]\nprod=2\n"},
    {"the new name in another section is no obstacle", "[Servers]\nprod=1\n[Brontel]\nlive=prod\n", "prod",
     "live", "[Servers]\nlive=1\n[Brontel]\nlive=prod\n"},
    {"no such key: nothing to rename", "[Servers]\nprod=1\n", "dev", "live", "[Servers]\nprod=1\n"},
    {"a line without '=' is no key", "[Servers]\nprod\n", "prod", "live", "[Servers]\nprod\n"},
    {"no such section", "[Brontel]\nprod=1\n", "prod", "live", "[Brontel]\nprod=1\n"},
    {"no file: none is made", nullptr, "prod", "live", nullptr},
};

// A rename changes the name's bytes of the key's line and nothing else; with no key to rename it
// succeeds and leaves the file as it is.
TEST_F(ProviderWrites, ARenameChangesOnlyTheName) {
  for (const RenameCase& row : kRenameCases) {
    SCOPED_TRACE(row.label);
    std::filesystem::remove(path_);
    if (row.before != nullptr) Put(row.before);
    EXPECT_TRUE(platform::RenameProfileKey("Servers", row.key, row.newKey, path_.c_str()));
    EXPECT_EQ(Take().value_or("<missing>"), row.after != nullptr ? row.after : "<missing>");
    EXPECT_TRUE(Others().empty());
  }
}

using Kind = platform::ProfileKeyEdit::Kind;

struct EditSetCase {
  const char* label;
  const char* before;  // null: no file
  std::vector<platform::ProfileKeyEdit> edits;
  bool applied;
  const char* after;  // null: the file as it was (or still none)
};

constexpr char kRenameBefore[] =
    "[Servers]\r\nprod=TCP:p,1\r\ndev=TCP:d,1\r\n[Brontel]\r\nMServer=prod ; "
    "main\r\nMServer.Ledger=dev,prod\r\n";

const EditSetCase kEditSets[] = {
    {"a server renamed with the keys that name it",
     kRenameBefore,
     {{Kind::kRename, "Servers", "prod", "live"},
      {Kind::kWrite, "Brontel", "MServer", "live ; main"},
      {Kind::kWrite, "Brontel", "MServer.Ledger", "dev,live"}},
     true,
     "[Servers]\r\nlive=TCP:p,1\r\ndev=TCP:d,1\r\n[Brontel]\r\nMServer=live ; "
     "main\r\nMServer.Ledger=dev,live\r\n"},
    {"each edit sees the ones before it: a key written, renamed, another deleted",
     nullptr,
     {{Kind::kWrite, "S", "a", "1"},
      {Kind::kWrite, "S", "b", "2"},
      {Kind::kRename, "S", "a", "c"},
      {Kind::kDelete, "S", "b", nullptr}},
     true,
     "[S]\r\nc=1\r\n"},
    {"a rename onto a name that an earlier edit freed",
     "[S]\nb=old\na=1\n",
     {{Kind::kDelete, "S", "b", nullptr}, {Kind::kRename, "S", "a", "b"}},
     true,
     "[S]\nb=1\n"},
    {"a rename onto a name an earlier edit took refuses the set",
     "[S]\na=1\n",
     {{Kind::kWrite, "S", "x", "9"}, {Kind::kWrite, "S", "b", "2"}, {Kind::kRename, "S", "a", "B"}},
     false,
     nullptr},
    {"a rename onto a taken name in the middle refuses the set",
     kRenameBefore,
     {{Kind::kWrite, "Brontel", "MServer", "dev"},
      {Kind::kRename, "Servers", "prod", "DEV"},
      {Kind::kDelete, "Servers", "dev", nullptr}},
     false,
     nullptr},
    {"a line break in the last edit refuses the set",
     kRenameBefore,
     {{Kind::kRename, "Servers", "prod", "live"}, {Kind::kWrite, "Brontel", "MServer", "live\r\n[X]"}},
     false,
     nullptr},
    {"an edit without its text refuses the set",
     kRenameBefore,
     {{Kind::kDelete, "Servers", "dev", nullptr}, {Kind::kWrite, "Brontel", "MServer", nullptr}},
     false,
     nullptr},
    {"renames with nothing to rename make no file",
     nullptr,
     {{Kind::kRename, "S", "a", "b"}, {Kind::kRename, "S", "c", "d"}},
     true,
     nullptr},
};

// A set of edits is one change of the file: every edit made, in order, or the file untouched.
TEST_F(ProviderWrites, ASetOfEditsIsMadeWholeOrNotAtAll) {
  for (const EditSetCase& row : kEditSets) {
    SCOPED_TRACE(row.label);
    std::filesystem::remove(path_);
    if (row.before != nullptr) Put(row.before);
    EXPECT_EQ(platform::ApplyProfileEdits(row.edits.data(), row.edits.size(), path_.c_str()), row.applied);
    const char* const expected = row.after != nullptr ? row.after : row.before;
    EXPECT_EQ(Take().value_or("<missing>"), expected != nullptr ? expected : "<missing>");
    EXPECT_TRUE(Others().empty());
  }
}

TEST_F(ProviderWrites, ReadsSeeEachWrite) {
  Put("[Brontel]\nMServer..=once\nMServer=main\n");
  char value[16];
  EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer..", nullptr, path_.c_str()));
  EXPECT_EQ(
      platform::GetPrivateProfileStringA("Brontel", "MServer..", "", value, sizeof value, path_.c_str()), 0u);
  EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer", "other", path_.c_str()));
  EXPECT_EQ(platform::GetPrivateProfileStringA("Brontel", "MServer", "", value, sizeof value, path_.c_str()),
            5u);
  EXPECT_STREQ(value, "other");
}

// A line break in a name or value would write lines of its own; such writes are refused, and so is a
// rename to a name that would read back as another (or as none).
TEST_F(ProviderWrites, LineBreaksInArgumentsAreRefused) {
  const Step kInjections[] = {
      {"S", "k", "v\r\n[Other]"}, {"S", "k", "v\rx=1"}, {"S]\n[T", "k", "v"}, {"S", "k\nx", "v"}};
  const char* const before = "[S]\nk=1\n";
  Put(before);
  for (const Step& step : kInjections) {
    SCOPED_TRACE(step.value);
    EXPECT_FALSE(platform::WritePrivateProfileStringA(step.section, step.key, step.value, path_.c_str()));
    EXPECT_EQ(Take(), before);
  }
  const char* const kNewNames[] = {"n\r\n[Other]", "n=1", ";n", "[n]", "", "  ", nullptr};
  for (const char* name : kNewNames) {
    SCOPED_TRACE(name != nullptr ? name : "(null)");
    EXPECT_FALSE(platform::RenameProfileKey("S", "k", name, path_.c_str()));
    EXPECT_EQ(Take(), before);
  }
}

TEST_F(ProviderWrites, ArgumentFormsWithoutAFile) {
  EXPECT_TRUE(platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str()));  // "flush"
  EXPECT_FALSE(platform::WritePrivateProfileStringA(nullptr, "k", "v", path_.c_str()));
  EXPECT_FALSE(platform::WritePrivateProfileStringA("S", "k", "v", ""));
  EXPECT_FALSE(platform::WritePrivateProfileStringA("S", "k", "v", nullptr));
  EXPECT_FALSE(platform::WritePrivateProfileStringA("S", "k", "v", (folder_ + "/").c_str()));
  EXPECT_FALSE(
      platform::WritePrivateProfileStringA("S", "k", "v", (folder_ + "/no/such/dir/KORVA.INI").c_str()));
  EXPECT_FALSE(Take().has_value());
  EXPECT_TRUE(Others().empty());
}

}  // namespace
