// The server choice on the terminal: the dialog's list in the dialog's order with each entry's display
// text, Enter for the first, a number to choose, q or Escape to cancel. OK and Cancel do exactly what
// the dialog's buttons do.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text_copy.h"
#include "profile/string_list.h"
#include "state/module_state.h"
#include "ui/dialogs.h"
#include "ui/offered_servers.h"
#include "ui/posix/terminal.h"
#include "ui/server_choice.h"

namespace {

constexpr size_t kNumberSize = 10;     // a typed item number: up to 9 digits and a NUL
constexpr size_t kLineSize = 32;       // one formatted number or prompt piece
constexpr size_t kMaxNameColumn = 24;  // names longer than this push only their own line's text along

void ShowList(const TerminalSession& terminal, const char* application, StringList list) {
  terminal.Write("Choose Server Connection\nApplication: ");
  terminal.Write(application);
  terminal.Write("\n");
  const int32_t count = GetStringListCount(list);
  if (count <= 0) terminal.Write("  (no servers)\n");
  // Descriptions start in one column, after the longest name (up to a width that keeps lines short).
  size_t nameWidth = 0;
  for (int32_t i = 0; i < count; ++i)
    nameWidth = std::max(nameWidth, std::strlen(StringListItemText(list, i).text()));
  nameWidth = std::min(nameWidth, kMaxNameColumn);
  for (int32_t i = 0; i < count; ++i) {
    StringListItemText name(list, i);
    char description[kDisplayTextSize];
    SelectServer(name.text(), description);
    char number[kLineSize];
    std::snprintf(number, sizeof number, "%3d  ", static_cast<int>(i + 1));
    terminal.Write(number);
    terminal.Write(name.text());
    for (size_t pad = std::strlen(name.text()); pad < nameWidth + 4; ++pad) terminal.Write(" ");
    terminal.Write(description);
    terminal.Write("\n");
  }
}

enum class Pick { kChosen, kCancelled };

// The item index the user picks: Enter alone is the first (the dialog's preselection).
Pick AskForItem(const TerminalSession& terminal, int32_t count, int32_t* index) {
  for (;;) {
    terminal.Write("Enter: first   number: choose   q or Esc: cancel\n> ");
    char typed[kNumberSize] = {};
    size_t length = 0;
    for (;;) {
      const TerminalSession::Key key = terminal.ReadKey();
      if (key.kind == TerminalSession::KeyKind::kEnd || key.kind == TerminalSession::KeyKind::kCancel ||
          (key.kind == TerminalSession::KeyKind::kCharacter &&
           (key.character == 'q' || key.character == 'Q'))) {
        terminal.Write("\n");
        return Pick::kCancelled;
      }
      if (key.kind == TerminalSession::KeyKind::kEnter) break;
      if (key.kind == TerminalSession::KeyKind::kErase) {
        if (length > 0) {
          typed[--length] = '\0';
          terminal.Write("\b \b");
        }
        continue;
      }
      if (key.character < '0' || key.character > '9' || length + 1 >= sizeof typed) {
        terminal.Bell();
        continue;
      }
      typed[length++] = key.character;
      const char shown[2] = {key.character, '\0'};
      terminal.Write(shown);
    }
    terminal.Write("\n");
    const long number = length == 0 ? 1 : std::strtol(typed, nullptr, 10);
    if (count <= 0 && length == 0) {
      *index = -1;  // nothing offered: OK with no server, as the dialog's empty list
      return Pick::kChosen;
    }
    if (number >= 1 && number <= count) {
      *index = static_cast<int32_t>(number - 1);
      return Pick::kChosen;
    }
    terminal.Write("No such server.\n");
  }
}

}  // namespace

int RunServerDialog(void*) {
  TerminalSession terminal;
  if (!terminal.IsOpen()) return -1;
  char application[kShownApplicationMax + 1];
  CopyText(application, sizeof application, g_module.exchange);
  StringList list = ListOfferedServers(application);
  ShowList(terminal, application, list);
  int32_t index = -1;
  const Pick pick = AskForItem(terminal, GetStringListCount(list), &index);
  int result = 2;
  if (pick == Pick::kChosen) {
    StringListItemText name(list, index);
    char description[kDisplayTextSize];
    SelectServer(name.text(), description);
    AcceptServerChoice(name.text());
    result = 1;
  } else {
    CancelServerChoice();
  }
  FreeStringList(list);
  return result;
}
