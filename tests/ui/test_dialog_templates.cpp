// The dialog templates as built: the library's own (US English) exactly as the dialogs expect them,
// and the German module with the same ids, control kinds and styles in the same order, since the
// same dialog procedures drive both.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <string>
#include <vector>

#include "resources/resource_ids.h"

namespace {

// A control's window class, whether the template names it or gives its predefined atom.
constexpr const char* kButton = "BUTTON";
constexpr const char* kEdit = "EDIT";
constexpr const char* kStatic = "STATIC";
constexpr const char* kComboBox = "COMBOBOX";
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kField = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_GROUP | WS_TABSTOP | ES_LEFT;

struct Control {
  WORD id;
  std::string kind;
  short x, y, cx, cy;
  DWORD style;
  std::string text;
};

struct Template {
  DWORD style;
  short cx, cy;
  std::string title;
  WORD pointSize;
  std::string font;
  std::vector<Control> controls;
};

// Reads a classic DLGTEMPLATE: header, menu, class, title, font, then DWORD-aligned items.
class TemplateReader {
 public:
  explicit TemplateReader(const BYTE* bytes) : start_(bytes), at_(bytes) {}
  Template Read() {
    Template t;
    t.style = Dword();
    Dword();  // extended style
    const WORD count = Word();
    Word();  // x
    Word();  // y
    t.cx = static_cast<short>(Word());
    t.cy = static_cast<short>(Word());
    NameOrOrdinal();  // menu
    NameOrOrdinal();  // class
    t.title = Text();
    if (t.style & DS_SETFONT) {
      t.pointSize = Word();
      t.font = Text();
    }
    for (WORD i = 0; i < count; ++i) {
      Align();
      Control c;
      c.style = Dword();
      Dword();  // extended style
      c.x = static_cast<short>(Word());
      c.y = static_cast<short>(Word());
      c.cx = static_cast<short>(Word());
      c.cy = static_cast<short>(Word());
      c.id = Word();
      c.kind = ClassName();
      c.text = Word() == 0xFFFF ? (Word(), std::string()) : (at_ -= 2, Text());
      at_ += Word();  // creation data
      t.controls.push_back(c);
    }
    return t;
  }

 private:
  WORD Word() {
    const WORD w = static_cast<WORD>(at_[0] | (at_[1] << 8));
    at_ += 2;
    return w;
  }
  DWORD Dword() {
    const DWORD low = Word();
    return low | (static_cast<DWORD>(Word()) << 16);
  }
  std::string Text() {  // UTF-16 text to ANSI code page 1252 bytes, as the dialogs show them
    std::wstring wide;
    for (WORD w = Word(); w != 0; w = Word()) wide += static_cast<wchar_t>(w);
    std::string narrow(wide.size() * 2 + 1, '\0');
    const int length = WideCharToMultiByte(1252, 0, wide.c_str(), -1, narrow.data(),
                                           static_cast<int>(narrow.size()), nullptr, nullptr);
    narrow.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
    return narrow;
  }
  std::string ClassName() {
    const WORD first = Word();
    if (first == 0xFFFF) {
      switch (Word()) {
        case 0x0080:
          return kButton;
        case 0x0081:
          return kEdit;
        case 0x0082:
          return kStatic;
        case 0x0085:
          return kComboBox;
        default:
          return "?";
      }
    }
    at_ -= 2;
    std::string name = Text();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
  }
  WORD NameOrOrdinal() {
    const WORD first = Word();
    if (first == 0xFFFF) return Word();
    if (first != 0) {
      at_ -= 2;
      Text();
    }
    return 0;
  }
  void Align() { at_ = start_ + ((at_ - start_ + 3) & ~3); }

  const BYTE* start_;
  const BYTE* at_;
};

struct Module {
  explicit Module(const char* file)
      : handle(LoadLibraryExA((std::string(QL_FRAME_DIR) + "/" + file).c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE)) {}
  ~Module() {
    if (handle != nullptr) FreeLibrary(handle);
  }
  Template Dialog(int id, WORD* language) const {
    HRSRC found = FindResourceA(handle, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (found == nullptr) return {};
    *language = 0;
    EnumResourceLanguagesA(handle, MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(id), KeepLanguage,
                           reinterpret_cast<LONG_PTR>(language));
    return TemplateReader(static_cast<const BYTE*>(LockResource(LoadResource(handle, found)))).Read();
  }
  static BOOL CALLBACK KeepLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR out) {
    *reinterpret_cast<WORD*>(out) = language;
    return FALSE;
  }
  HMODULE handle;
};

void ExpectControls(const std::vector<Control>& actual, const std::vector<Control>& expected, bool texts) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("control " + std::to_string(expected[i].id));
    EXPECT_EQ(actual[i].id, expected[i].id);
    EXPECT_EQ(actual[i].kind, expected[i].kind);
    EXPECT_EQ(actual[i].style, expected[i].style);
    if (!texts) continue;
    EXPECT_EQ(actual[i].text, expected[i].text);
    EXPECT_EQ((std::vector<short>{actual[i].x, actual[i].y, actual[i].cx, actual[i].cy}),
              (std::vector<short>{expected[i].x, expected[i].y, expected[i].cx, expected[i].cy}));
  }
}

const std::vector<Control> kServerControls = {
    {IDC_SERVER_APPLICATION_LABEL, kStatic, 10, 10, 50, 10, kLabel, "Application:"},
    {IDC_SERVER_APPLICATION, kStatic, 70, 10, 145, 10, kLabel, ""},
    {IDC_SERVER_CONNECTION_LABEL, kStatic, 10, 30, 50, 10, kLabel, "Connection:"},
    {IDC_SERVER_COMBO, kComboBox, 70, 29, 110, 96,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, ""},
    {IDC_SERVER_EDIT, kButton, 190, 28, 50, 14, kButtonStyle & ~WS_VISIBLE, "Edit..."},  // hidden
    {IDC_SERVER_DESCRIPTION_LABEL, kStatic, 10, 50, 50, 10, kLabel, "Description:"},
    {IDC_SERVER_DESCRIPTION, kStatic, 70, 50, 145, 10, kLabel, ""},
    {IDOK, kButton, 70, 70, 50, 14, kButtonStyle | BS_DEFPUSHBUTTON, "OK"},
    {IDCANCEL, kButton, 130, 70, 50, 14, kButtonStyle, "Cancel"},
};

const std::vector<Control> kCredentialsControls = {
    {IDC_CREDENTIALS_PROMPT, kStatic, 10, 10, 170, 10, (kLabel & ~SS_LEFT) | SS_CENTER, ""},
    {IDC_CREDENTIALS_USERNAME_LABEL, kStatic, 10, 30, 50, 10, kLabel, "Username:"},
    {IDC_CREDENTIALS_USERNAME, kEdit, 70, 29, 110, 12, kField | ES_UPPERCASE, ""},
    {IDC_CREDENTIALS_PASSWORD_LABEL, kStatic, 10, 50, 50, 10, kLabel, "Password:"},
    {IDC_CREDENTIALS_PASSWORD, kEdit, 70, 49, 110, 12, kField, ""},  // '*' echo set at run time
    {IDOK, kButton, 70, 70, 50, 14, kButtonStyle | BS_DEFPUSHBUTTON, "OK"},
    {IDCANCEL, kButton, 130, 70, 50, 14, kButtonStyle, "Cancel"},
};

TEST(DialogTemplates, LibraryTemplatesInUsEnglish) {
  const Module library("qlogin32.dll");
  ASSERT_NE(library.handle, nullptr);
  struct Row {
    int id;
    short cx;
    const char* title;
    const std::vector<Control>* controls;
  };
  const Row rows[] = {{IDD_SERVER_DIALOG, 250, "Choose Server Connection", &kServerControls},
                      {IDD_CREDENTIALS_DIALOG, 190, "Korva Direct", &kCredentialsControls}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    WORD language = 0;
    const Template t = library.Dialog(row.id, &language);
    EXPECT_EQ(language, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    EXPECT_EQ(t.style, kDialogStyle);
    EXPECT_EQ(t.cx, row.cx);
    EXPECT_EQ(t.cy, 95);
    EXPECT_EQ(t.title, row.title);
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.font, "MS Sans Serif");
    ExpectControls(t.controls, *row.controls, true);
  }
}

TEST(DialogTemplates, GermanModuleHasTheSameControls) {
  const Module german("qlogin32deu.dll");
  ASSERT_NE(german.handle, nullptr);
  struct Row {
    int id;
    const char* title;
    const std::vector<Control>* controls;
  };
  const Row rows[] = {{IDD_SERVER_DIALOG, "Serververbindung w\xE4hlen", &kServerControls},
                      {IDD_CREDENTIALS_DIALOG, "Korva Direct", &kCredentialsControls}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    WORD language = 0;
    const Template t = german.Dialog(row.id, &language);
    EXPECT_EQ(language, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN));
    EXPECT_EQ(t.style, kDialogStyle);
    EXPECT_EQ(t.title, row.title);
    ExpectControls(t.controls, *row.controls, false);
  }
}

}  // namespace
