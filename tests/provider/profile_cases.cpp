// The differential table. Answers are Windows' (Wine's conformance tests and published research into
// the real API); a row with a Wine answer documents a known Wine difference. Rows marked "inferred"
// carry the answer that Windows' proven behaviour implies. Every file here uses CRLF line breaks or
// none, where our provider and Windows write the same bytes. Wine rewrites a whole file on every
// change, so write rows whose bytes Wine normalises carry Wine's full file as their Wine answer.
#include "tests/provider/profile_cases.h"

using namespace std::string_view_literals;

namespace {

// Values, names, comments and duplicates.
constexpr std::string_view kValues =
    "; leading comment\r\n"
    "orphan=before\r\n"
    "[section1]\r\n"
    "name1=val1\r\n"
    "name2=\"val2\"\r\n"
    "name3\r\n"
    "  name4 =  a b \t\r\n"
    ";name5=hidden\r\n"
    "#name6=hash\r\n"
    "NAME1=dup\r\n"
    "q1='x'\r\n"
    "q2=\"x'\r\n"
    "q3=\"\"x\"\"\r\n"
    "empty=\r\n"
    "[ section2 ] trailing\r\n"
    "k=v ; not a comment\r\n"
    "[SECTION1]\r\n"
    "only2=second\r\n";

constexpr std::string_view kNumbers =
    "[n]\r\n"
    "dec=42\r\n"
    "lead0=056789\r\n"
    "suffix=102abc\r\n"
    "neg=-1\r\n"
    "wrap=4294967297\r\n"
    "negwrap=-4294967297\r\n"
    "half=2147483648\r\n"
    "plus=+1\r\n"
    "signs=--5\r\n"
    "hex=0x1F\r\n"
    "junk=B4294967297\r\n"
    "empty=\r\n"
    "quoted=\"42\"\r\n"
    "space=5 6\r\n"
    "dot=3.9\r\n";

constexpr std::string_view kCrOnly = "[S]\rname=v\rother=w\r";
constexpr std::string_view kLfOnly = "[S]\nname=v\nother=w\n";
constexpr std::string_view kHeaders = "[[odd\r\nx=1\r\n[sec]x]\r\nk=2\r\n";
constexpr std::string_view kNameless = "[]\r\n=val_no_key\r\n";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF[S]\r\na=1\r\n[T]\r\nb=2\r\n";
// "[S]\r\na=1\r\n[T]\r\nb=2\r\n" in UTF-16, little- and big-endian, each after its byte order mark.
constexpr std::string_view kUtf16Le =
    "\xFF\xFE[\0S\0]\0\r\0\n\0a\0=\0"
    "1\0\r\0\n\0[\0T\0]\0\r\0\n\0b\0=\0"
    "2\0\r\0\n\0"sv;
constexpr std::string_view kUtf16Be =
    "\xFE\xFF\0[\0S\0]\0\r\0\n\0a\0=\0"
    "1\0\r\0\n\0[\0T\0]\0\r\0\n\0b\0=\0"
    "2\0\r\0\n"sv;
constexpr std::string_view kNone = "";

}  // namespace

const ProfileCase kProfileCases[] = {
    // ---- Values ----
    {"value", kValues, false, Call::kString, "section1", "name1", "def", 64, 0, R"(ret=4 out=val1\0)",
     nullptr},
    {"names ignore case", kValues, false, Call::kString, "SeCtIoN1", "NaMe1", "def", 64, 0,
     R"(ret=4 out=val1\0)", nullptr},
    {"outer quotes go", kValues, false, Call::kString, "section1", "name2", "def", 64, 0,
     R"(ret=4 out=val2\0)", nullptr},
    {"blanks around name and value", kValues, false, Call::kString, "section1", "name4", "def", 64, 0,
     R"(ret=3 out=a b\0)", nullptr},
    {"line without '=' is no key", kValues, false, Call::kString, "section1", "name3", "def", 64, 0,
     R"(ret=3 out=def\0)", nullptr},
    // Wine keeps comment lines as entries and finds them.
    {"comment line is never found", kValues, false, Call::kString, "section1", ";name5", "def", 64, 0,
     R"(ret=3 out=def\0)", R"(ret=6 out=hidden\0)"},
    {"'#' is no comment", kValues, false, Call::kString, "section1", "#name6", "def", 64, 0,
     R"(ret=4 out=hash\0)", nullptr},
    {"single quotes go", kValues, false, Call::kString, "section1", "q1", "def", 64, 0, R"(ret=1 out=x\0)",
     nullptr},
    {"mismatched quotes stay", kValues, false, Call::kString, "section1", "q2", "def", 64, 0,
     R"(ret=3 out="x'\0)", nullptr},
    {"one pair of quotes goes", kValues, false, Call::kString, "section1", "q3", "def", 64, 0,
     R"(ret=3 out="x"\0)", nullptr},
    {"empty value is no default", kValues, false, Call::kString, "section1", "empty", "def", 64, 0,
     R"(ret=0 out=\0)", nullptr},
    {"second of two sections is not searched", kValues, false, Call::kString, "section1", "only2", "def", 64,
     0, R"(ret=3 out=def\0)", nullptr},
    {"header with blanks and trailing text", kValues, false, Call::kString, "section2", "k", "def", 64, 0,
     R"(ret=17 out=v ; not a comment\0)", nullptr},
    {"caller's spaces trimmed", kValues, false, Call::kString, "  section2  ", " k ", "def", 64, 0,
     R"(ret=17 out=v ; not a comment\0)", nullptr},
    // Windows trims only spaces from the caller's names; Wine trims tabs too.
    {"caller's tab not trimmed", kValues, false, Call::kString, "section2\t", "k", "def", 64, 0,
     R"(ret=3 out=def\0)", R"(ret=17 out=v ; not a comment\0)"},
    // Wine reads lines before the first header as a nameless section.
    {"keys before the first header unreachable", kValues, false, Call::kString, "", "orphan", "def", 64, 0,
     R"(ret=3 out=def\0)", R"(ret=6 out=before\0)"},
    // Wine does not match section "" with a "[]" header.
    {"empty section and key names", kNameless, false, Call::kString, "", "", "def", 64, 0,
     R"(ret=10 out=val_no_key\0)", R"(ret=3 out=def\0)"},
    {"CR-only file", kCrOnly, false, Call::kString, "S", "other", "def", 64, 0, R"(ret=1 out=w\0)", nullptr},
    {"LF-only file", kLfOnly, false, Call::kString, "S", "other", "def", 64, 0, R"(ret=1 out=w\0)", nullptr},
    // Windows takes the header's name up to the first ']', or to the end of a line without one.
    {"header without ']'", kHeaders, false, Call::kString, "[odd", "x", "def", 64, 0, R"(ret=1 out=1\0)",
     R"(ret=3 out=def\0)"},
    {"header ends at the first ']'", kHeaders, false, Call::kString, "sec", "k", "def", 64, 0,
     R"(ret=1 out=2\0)", R"(ret=3 out=def\0)"},
    // Windows does not know a UTF-8 mark: it belongs to the first line, which is then no header.
    {"UTF-8 mark hides the first header", kUtf8Mark, false, Call::kString, "S", "a", "def", 64, 0,
     R"(ret=3 out=def\0)", R"(ret=1 out=1\0)"},
    {"UTF-8 mark, later sections", kUtf8Mark, false, Call::kString, "T", "b", "def", 64, 0,
     R"(ret=1 out=2\0)", nullptr},
    // Windows reads a UTF-16LE file as UTF-16 and hands the A functions its text in the code page
    // (UTF-8 in our provider, so only ASCII text reads the same on both).
    {"UTF-16LE file, value", kUtf16Le, false, Call::kString, "T", "b", "def", 64, 0, R"(ret=1 out=2\0)",
     nullptr},
    {"UTF-16LE file, key list", kUtf16Le, false, Call::kString, "S", nullptr, "", 64, 0, R"(ret=2 out=a\0\0)",
     nullptr},
    {"UTF-16LE file, section list", kUtf16Le, false, Call::kString, nullptr, nullptr, "", 64, 0,
     R"(ret=4 out=S\0T\0\0)", nullptr},
    {"UTF-16LE file, integer", kUtf16Le, false, Call::kInt, "S", "a", nullptr, 0, 7, "ret=1", nullptr},
    // Windows 10 does not know the UTF-16BE mark: no line of its bytes is a header. Wine reads it.
    {"UTF-16BE file", kUtf16Be, false, Call::kString, "T", "b", "def", 64, 0, R"(ret=3 out=def\0)",
     R"(ret=1 out=2\0)"},

    // ---- Defaults and small buffers ----
    {"default loses trailing spaces", kValues, false, Call::kString, "section1", "nokey", "default   ", 64, 0,
     R"(ret=7 out=default\0)", nullptr},
    {"default keeps leading blanks", kValues, false, Call::kString, "section1", "nokey", "  \tone two  ", 64,
     0, R"(ret=10 out=  \tone two\0)", nullptr},
    {"null default", kValues, false, Call::kString, "section1", "nokey", nullptr, 64, 0, R"(ret=0 out=\0)",
     nullptr},
    // Windows copies the default literally; Wine strips its quotes.
    {"default keeps its quotes", kValues, false, Call::kString, "section1", "nokey", "\"q\"", 64, 0,
     R"(ret=3 out="q"\0)", R"(ret=1 out=q\0)"},
    {"missing file gives the default", kNone, true, Call::kString, "section1", "name1", "def", 64, 0,
     R"(ret=3 out=def\0)", nullptr},
    {"size 0 touches nothing", kValues, false, Call::kString, "section1", "name1", "def", 0, 0,
     R"(ret=0 out=)", nullptr},
    {"size 1", kValues, false, Call::kString, "section1", "name1", "def", 1, 0, R"(ret=0 out=\0)", nullptr},
    {"size 2", kValues, false, Call::kString, "section1", "name1", "def", 2, 0, R"(ret=1 out=v\0)", nullptr},
    {"value cut to size - 1", kValues, false, Call::kString, "section1", "name1", "def", 4, 0,
     R"(ret=3 out=val\0)", nullptr},
    {"value just fits", kValues, false, Call::kString, "section1", "name1", "def", 5, 0,
     R"(ret=4 out=val1\0)", nullptr},
    {"default cut to size - 1", kValues, false, Call::kString, "section1", "nokey", "default", 4, 0,
     R"(ret=3 out=def\0)", nullptr},

    // ---- Name lists ----
    {"key list", kValues, false, Call::kString, "section1", nullptr, "", 64, 0,
     R"(ret=46 out=name1\0name2\0name4\0#name6\0NAME1\0q1\0q2\0q3\0empty\0\0)", nullptr},
    // Windows ends a cut list with two NULs; Wine's A functions write only one.
    {"key list cut", kValues, false, Call::kString, "section1", nullptr, "", 16, 0,
     R"(ret=14 out=name1\0name2\0na\0\0)", R"(ret=14 out=name1\0name2\0na\0)"},
    // Inferred: an exact fit reads as overflow, as proven for section lists.
    {"key list exact fit", kValues, false, Call::kString, "section1", nullptr, "", 47, 0,
     R"(ret=45 out=name1\0name2\0name4\0#name6\0NAME1\0q1\0q2\0q3\0empty\0\0)",
     R"(ret=45 out=name1\0name2\0name4\0#name6\0NAME1\0q1\0q2\0q3\0empty\0)"},
    {"key list one byte to spare", kValues, false, Call::kString, "section1", nullptr, "", 48, 0,
     R"(ret=46 out=name1\0name2\0name4\0#name6\0NAME1\0q1\0q2\0q3\0empty\0\0)", nullptr},
    {"key list of a missing section", kValues, false, Call::kString, "nosection", nullptr, "", 64, 0,
     R"(ret=0 out=\0)", nullptr},
    {"section list", kValues, false, Call::kString, nullptr, nullptr, "", 64, 0,
     R"(ret=27 out=section1\0section2\0SECTION1\0\0)", nullptr},
    {"section list cut", kValues, false, Call::kString, nullptr, nullptr, "", 16, 0,
     R"(ret=14 out=section1\0secti\0\0)", R"(ret=14 out=section1\0secti\0)"},
    {"section list exact fit", kValues, false, Call::kString, nullptr, nullptr, "", 28, 0,
     R"(ret=26 out=section1\0section2\0SECTION1\0\0)", R"(ret=26 out=section1\0section2\0SECTION1\0)"},
    {"section list one short", kValues, false, Call::kString, nullptr, nullptr, "", 27, 0,
     R"(ret=25 out=section1\0section2\0SECTION\0\0)", R"(ret=25 out=section1\0section2\0SECTION\0)"},
    {"section list of a missing file", kNone, true, Call::kString, nullptr, nullptr, "", 64, 0,
     R"(ret=0 out=\0)", nullptr},

    // ---- Integers ----
    {"int decimal", kNumbers, false, Call::kInt, "n", "dec", nullptr, 0, 7, "ret=42", nullptr},
    {"int leading zero stays decimal", kNumbers, false, Call::kInt, "n", "lead0", nullptr, 0, 7, "ret=56789",
     nullptr},
    {"int suffix ignored", kNumbers, false, Call::kInt, "n", "suffix", nullptr, 0, 7, "ret=102", nullptr},
    {"int negative", kNumbers, false, Call::kInt, "n", "neg", nullptr, 0, 7, "ret=4294967295", nullptr},
    {"int wraps", kNumbers, false, Call::kInt, "n", "wrap", nullptr, 0, 7, "ret=1", nullptr},
    {"int negative wraps", kNumbers, false, Call::kInt, "n", "negwrap", nullptr, 0, 7, "ret=4294967295",
     nullptr},
    {"int 2^31", kNumbers, false, Call::kInt, "n", "half", nullptr, 0, 7, "ret=2147483648", nullptr},
    {"int plus sign", kNumbers, false, Call::kInt, "n", "plus", nullptr, 0, 7, "ret=1", nullptr},
    {"int two signs", kNumbers, false, Call::kInt, "n", "signs", nullptr, 0, 7, "ret=0", nullptr},
    // Inferred for Windows: the string-to-integer routine takes "0x".
    {"int hex prefix", kNumbers, false, Call::kInt, "n", "hex", nullptr, 0, 7, "ret=31", nullptr},
    {"int junk is 0", kNumbers, false, Call::kInt, "n", "junk", nullptr, 0, 7, "ret=0", nullptr},
    {"int empty value gives the default", kNumbers, false, Call::kInt, "n", "empty", nullptr, 0, 7, "ret=7",
     nullptr},
    {"int quoted", kNumbers, false, Call::kInt, "n", "quoted", nullptr, 0, 7, "ret=42", nullptr},
    {"int stops at a blank", kNumbers, false, Call::kInt, "n", "space", nullptr, 0, 7, "ret=5", nullptr},
    {"int stops at a point", kNumbers, false, Call::kInt, "n", "dot", nullptr, 0, 7, "ret=3", nullptr},
    {"int missing key", kNumbers, false, Call::kInt, "n", "nokey", nullptr, 0, -1, "ret=4294967295", nullptr},
    {"int of a key list", kNumbers, false, Call::kInt, "n", nullptr, nullptr, 0, 70, "ret=0", nullptr},
    {"int of no section list", kNone, true, Call::kInt, nullptr, nullptr, nullptr, 0, -1, "ret=4294967295",
     nullptr},

    // ---- Writes ----
    {"write creates the file", kNone, true, Call::kWrite, "App", "key", "string", 0, 0,
     R"(ret=1 file=[App]\r\nkey=string\r\n)", nullptr},
    {"write empty value", kNone, true, Call::kWrite, "App", "key", "", 0, 0,
     R"(ret=1 file=[App]\r\nkey=\r\n)", nullptr},
    // Windows drops the outer spaces of names it writes; Wine only the leading ones.
    {"write names lose outer spaces", kNone, true, Call::kWrite, "  New  ", " k ", "v", 0, 0,
     R"(ret=1 file=[New]\r\nk=v\r\n)", R"(ret=1 file=[New  ]\r\nk =v\r\n)"},
    {"write replaces in place, keeps spelling", "[Sec]\r\nTestKey=a\r\n[T]\r\nx=1\r\n", false, Call::kWrite,
     "SEC", "TESTKEY", "b", 0, 0, R"(ret=1 file=[Sec]\r\nTestKey=b\r\n[T]\r\nx=1\r\n)", nullptr},
    {"write ends an unterminated line", "[S]\r\nTestKey=TestValue", false, Call::kWrite, "S", "TestKey",
     "TestValue2", 0, 0, R"(ret=1 file=[S]\r\nTestKey=TestValue2\r\n)", nullptr},
    {"write updates the first duplicate", "[S]\r\nk=1\r\nk=2\r\n", false, Call::kWrite, "S", "k", "3", 0, 0,
     R"(ret=1 file=[S]\r\nk=3\r\nk=2\r\n)", nullptr},
    // Windows puts a new key after the last key line; Wine after everything in the section.
    {"new key before trailing comment", "[S]\r\na=1\r\n;tail\r\n[T]\r\n", false, Call::kWrite, "S", "b", "2",
     0, 0, R"(ret=1 file=[S]\r\na=1\r\nb=2\r\n;tail\r\n[T]\r\n)",
     R"(ret=1 file=[S]\r\na=1\r\n;tail\r\nb=2\r\n[T]\r\n)"},
    {"new section after an unterminated line", "[S]\r\na=1", false, Call::kWrite, "T", "k", "v", 0, 0,
     R"(ret=1 file=[S]\r\na=1\r\n[T]\r\nk=v\r\n)", nullptr},
    // Proven for Windows (Wine's test of a file of junk and NUL bytes); Wine drops what follows a NUL.
    {"new section keeps junk bytes", "junk\0line\r\nmore\0x"sv, false, Call::kWrite, "section1", "key1",
     "string1", 0, 0, R"(ret=1 file=junk\0line\r\nmore\0x\r\n[section1]\r\nkey1=string1\r\n)",
     R"(ret=1 file=junk\r\nmore\r\n[section1]\r\nkey1=string1\r\n)"},
    // Inferred: untouched lines keep blank lines and indentation; Wine rewrites them away.
    {"write keeps layout", "[S]\r\n  a = 1\r\n\r\n[T]\r\nb=2\r\n", false, Call::kWrite, "T", "b", "3", 0, 0,
     R"(ret=1 file=[S]\r\n  a = 1\r\n\r\n[T]\r\nb=3\r\n)", R"(ret=1 file=[S]\r\na=1\r\n[T]\r\nb=3\r\n)"},
    {"write value verbatim", kNone, true, Call::kWrite, "S", "k", " v ", 0, 0,
     R"(ret=1 file=[S]\r\nk= v \r\n)", R"(ret=1 file=[S]\r\nk=v \r\n)"},
    {"write ';' key makes a comment", "[S]\r\nz=1\r\n", false, Call::kWrite, "S", ";y", "c", 0, 0,
     R"(ret=1 file=[S]\r\nz=1\r\n;y=c\r\n)", nullptr},
    {"write same value", "[S]\r\nk=v\r\n", false, Call::kWrite, "S", "k", "v", 0, 0,
     R"(ret=1 file=[S]\r\nk=v\r\n)", nullptr},
    // Windows does not know the mark: [S] is no header, so a new [S] is added.
    {"write to a UTF-8 marked file", kUtf8Mark, false, Call::kWrite, "S", "c", "3", 0, 0,
     R"(ret=1 file=\xEF\xBB\xBF[S]\r\na=1\r\n[T]\r\nb=2\r\n[S]\r\nc=3\r\n)",
     R"(ret=1 file=\xEF\xBB\xBF[S]\r\na=1\r\nc=3\r\n[T]\r\nb=2\r\n)"},
    // Windows keeps a UTF-16LE file in UTF-16LE, edited in place; a file of only its mark gains a line
    // break before its first section (Wine adds none).
    {"write to a UTF-16LE file", kUtf16Le, false, Call::kWrite, "S", "c", "3", 0, 0,
     R"(ret=1 file=\xFF\xFE[\0S\0]\0\r\0\n\0a\0=\01\0\r\0\n\0c\0=\03\0\r\0\n\0[\0T\0]\0\r\0\n\0b\0=\02\0\r\0\n\0)",
     nullptr},
    {"write to a UTF-16LE mark alone", "\xFF\xFE"sv, false, Call::kWrite, "S", "k", "v", 0, 0,
     R"(ret=1 file=\xFF\xFE\r\0\n\0[\0S\0]\0\r\0\n\0k\0=\0v\0\r\0\n\0)",
     R"(ret=1 file=\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0v\0\r\0\n\0)"},
    {"delete key keeps the header", "[App3]\r\nkey5=string5\r\n", false, Call::kWrite, "App3", "key5",
     nullptr, 0, 0, R"(ret=1 file=[App3]\r\n)", nullptr},
    {"delete missing key", "[S]\r\nk=v\r\n", false, Call::kWrite, "S", "other", nullptr, 0, 0,
     R"(ret=1 file=[S]\r\nk=v\r\n)", nullptr},
    // Windows leaves an empty file behind; Wine creates nothing.
    {"delete key in a missing file", kNone, true, Call::kWrite, "S", "k", nullptr, 0, 0, R"(ret=1 file=)",
     R"(ret=1 file=<missing>)"},
    {"delete section in a missing file", kNone, true, Call::kWrite, "S", nullptr, nullptr, 0, 0,
     R"(ret=1 file=)", R"(ret=1 file=<missing>)"},
    // Windows keeps the comments of a deleted section; Wine deletes them with it.
    {"delete section keeps comments", ";c0\r\n[S]\r\n;c1\r\nk=v\r\n[S2]\r\n;c2\r\n", false, Call::kWrite, "S",
     nullptr, nullptr, 0, 0, R"(ret=1 file=;c0\r\n;c1\r\n[S2]\r\n;c2\r\n)",
     R"(ret=1 file=;c0\r\n[S2]\r\n;c2\r\n)"},
    {"write without a section fails", "[S]\r\nk=v\r\n", false, Call::kWrite, nullptr, "k", "v", 0, 0,
     R"(ret=0 file=[S]\r\nk=v\r\n)", nullptr},
};

const size_t kProfileCaseCount = sizeof kProfileCases / sizeof kProfileCases[0];
