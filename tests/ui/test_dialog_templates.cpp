// The dialog templates as built. The German module is compared with the library's own (US English)
// templates control by control: the same dialog procedures drive both, so ids, control kinds and
// styles must be the same in the same order, while texts and sizes are free. Of the library's own
// templates only what the dialog code relies on is asserted: the controls it addresses, of the kind
// it sends messages to, with the styles its behaviour rests on.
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

struct Control {
  WORD id;
  std::string kind;
  DWORD style;
};

struct Template {
  DWORD style = 0;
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
    at_ += 4 * sizeof(WORD);  // x, y, width, height
    NameOrOrdinal();          // menu
    NameOrOrdinal();          // class
    SkipText();               // title
    if (t.style & DS_SETFONT) {
      Word();  // point size
      SkipText();
    }
    for (WORD i = 0; i < count; ++i) {
      Align();
      Control c;
      c.style = Dword();
      Dword();                  // extended style
      at_ += 4 * sizeof(WORD);  // x, y, width, height
      c.id = Word();
      c.kind = ClassName();
      NameOrOrdinal();  // text
      at_ += Word();    // creation data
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
  std::string Text() {  // UTF-16 text; class names are ASCII
    std::string text;
    for (WORD w = Word(); w != 0; w = Word()) text += static_cast<char>(w);
    return text;
  }
  void SkipText() {
    while (Word() != 0) {
    }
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
  void NameOrOrdinal() {
    const WORD first = Word();
    if (first == 0xFFFF) {
      Word();
    } else if (first != 0) {
      SkipText();
    }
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
  // The template of dialog id and the language it is stored under.
  Template Dialog(int id, WORD* language) const {
    *language = 0;
    HRSRC found = FindResourceA(handle, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (found == nullptr) return {};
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

constexpr int kDialogs[] = {IDD_SERVER_DIALOG, IDD_CREDENTIALS_DIALOG};

TEST(DialogTemplates, GermanTemplatesMatchTheLibrarysControlByControl) {
  const Module library("qlogin32.dll");
  const Module german("qlogin32deu.dll");
  ASSERT_NE(library.handle, nullptr);
  ASSERT_NE(german.handle, nullptr);
  for (int dialog : kDialogs) {
    SCOPED_TRACE("dialog " + std::to_string(dialog));
    WORD english_language = 0;
    WORD german_language = 0;
    const Template english_template = library.Dialog(dialog, &english_language);
    const Template german_template = german.Dialog(dialog, &german_language);
    EXPECT_EQ(english_language, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    EXPECT_EQ(german_language, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN));
    EXPECT_EQ(german_template.style, english_template.style);
    ASSERT_FALSE(english_template.controls.empty());
    ASSERT_EQ(german_template.controls.size(), english_template.controls.size());
    for (size_t i = 0; i < english_template.controls.size(); ++i) {
      const Control& expected = english_template.controls[i];
      const Control& actual = german_template.controls[i];
      SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(expected.id));
      EXPECT_EQ(actual.id, expected.id);
      EXPECT_EQ(actual.kind, expected.kind);
      EXPECT_EQ(actual.style, expected.style);
    }
  }
}

// Each control the dialog procedures address, the kind of control their messages are meant for, and
// the styles that carry behaviour: of the bits in mask, exactly those in value are set.
TEST(DialogTemplates, LibraryTemplatesHaveWhatTheDialogCodeReliesOn) {
  struct Row {
    int dialog;
    WORD id;
    const char* kind;
    DWORD mask;
    DWORD value;
    const char* why;
  } rows[] = {
      {IDD_SERVER_DIALOG, IDC_SERVER_APPLICATION, kStatic, 0, 0, "holds the application name"},
      {IDD_SERVER_DIALOG, IDC_SERVER_COMBO, kComboBox, CBS_DROPDOWNLIST | CBS_SORT, CBS_DROPDOWNLIST,
       "a list to choose from, in the order the servers are offered"},
      {IDD_SERVER_DIALOG, IDC_SERVER_EDIT, kButton, WS_VISIBLE, 0, "hidden: Readonly only enables it"},
      {IDD_SERVER_DIALOG, IDC_SERVER_DESCRIPTION, kStatic, 0, 0, "shows the masked entry"},
      {IDD_SERVER_DIALOG, IDOK, kButton, BS_TYPEMASK, BS_DEFPUSHBUTTON, "Enter chooses"},
      {IDD_SERVER_DIALOG, IDCANCEL, kButton, 0, 0, "cancels"},
      {IDD_CREDENTIALS_DIALOG, IDC_CREDENTIALS_PROMPT, kStatic, 0, 0, "shows the prompt"},
      {IDD_CREDENTIALS_DIALOG, IDC_CREDENTIALS_USERNAME, kEdit, ES_UPPERCASE | ES_AUTOHSCROLL, ES_UPPERCASE,
       "upper case, no more than fits"},
      {IDD_CREDENTIALS_DIALOG, IDC_CREDENTIALS_PASSWORD, kEdit, ES_UPPERCASE, 0, "letter case kept"},
      {IDD_CREDENTIALS_DIALOG, IDOK, kButton, BS_TYPEMASK, BS_DEFPUSHBUTTON, "Enter accepts"},
      {IDD_CREDENTIALS_DIALOG, IDCANCEL, kButton, 0, 0, "cancels"},
  };
  const Module library("qlogin32.dll");
  ASSERT_NE(library.handle, nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE("dialog " + std::to_string(row.dialog) + ", control " + std::to_string(row.id) + ": " +
                 row.why);
    WORD language = 0;
    const Template dialog = library.Dialog(row.dialog, &language);
    const Control* found = nullptr;
    for (const Control& control : dialog.controls) {
      if (control.id == row.id) found = &control;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->kind, row.kind);
    EXPECT_EQ(found->style & row.mask, row.value);
  }
}

// The focus goes to the first control with a tab stop when a dialog opens: the server list, and the
// username field.
TEST(DialogTemplates, FocusStartsOnTheFieldToFillIn) {
  const Module library("qlogin32.dll");
  ASSERT_NE(library.handle, nullptr);
  const std::pair<int, WORD> rows[] = {{IDD_SERVER_DIALOG, IDC_SERVER_COMBO},
                                       {IDD_CREDENTIALS_DIALOG, IDC_CREDENTIALS_USERNAME}};
  for (const auto& [dialog, first] : rows) {
    SCOPED_TRACE("dialog " + std::to_string(dialog));
    WORD language = 0;
    WORD first_tab_stop = 0;
    for (const Control& control : library.Dialog(dialog, &language).controls) {
      if ((control.style & WS_TABSTOP) != 0 && (control.style & WS_VISIBLE) != 0) {
        first_tab_stop = control.id;
        break;
      }
    }
    EXPECT_EQ(first_tab_stop, first);
  }
}

}  // namespace
