// The server choice on the terminal: the dialog's list in the dialog's order with each entry's display
// text, Enter for the first, a number or a server's name to choose, q or Escape to cancel; anything
// else is refused and asked again. OK and Cancel do exactly what the dialog's buttons do; an OK whose
// choice cannot be saved says so.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text_copy.h"
#include "platform/posix/provider/profile_outcome.h"
#include "profile/profile_limits.h"
#include "profile/string_list.h"
#include "profile/text_routines.h"
#include "state/module_state.h"
#include "ui/dialogs.h"
#include "ui/offered_servers.h"
#include "ui/posix/terminal.h"
#include "ui/server_choice.h"

namespace {

constexpr size_t kMaxNumberDigits = 9;  // item numbers beyond this are no item
constexpr size_t kLineSize = 32;        // one formatted number or prompt piece
constexpr size_t kMaxNameColumn = 24;   // names longer than this push only their own line's text along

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
    DescribeServer(name.text(), description);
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

// The item that typed names: its number (1 to count, digits only), else a name of the list, letter
// case ignored as the profile's names are. -1 for anything else.
int32_t ItemOf(const char* typed, StringList list) {
  const int32_t count = GetStringListCount(list);
  const size_t digits = std::strspn(typed, "0123456789");
  if (digits > 0 && typed[digits] == '\0') {
    if (digits > kMaxNumberDigits) return -1;
    const long number = std::strtol(typed, nullptr, 10);
    return number >= 1 && number <= count ? static_cast<int32_t>(number - 1) : -1;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (SameTextIgnoringCase(StringListItemText(list, i).text(), typed)) return i;
  }
  return -1;
}

// The item index the user picks: Enter alone is the first (the dialog's preselection).
Pick AskForItem(const TerminalSession& terminal, StringList list, int32_t* index) {
  for (;;) {
    terminal.Write("Enter: first   number or name: choose   q or Esc: cancel\n> ");
    char typed[kValueSize];
    const FieldEnd end = ReadField(terminal, typed, sizeof typed, Echo::kShown);
    terminal.Write("\n");
    if (end == FieldEnd::kCancelled) return Pick::kCancelled;
    if (typed[0] == '\0') {
      *index = GetStringListCount(list) > 0 ? 0 : -1;  // nothing offered: OK with no server
      return Pick::kChosen;
    }
    *index = ItemOf(typed, list);
    if (*index >= 0) return Pick::kChosen;
    if (SameTextIgnoringCase(typed, "q")) return Pick::kCancelled;
    terminal.Write("No such server. Type a number from the list or a server's name.\n");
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
  const Pick pick = AskForItem(terminal, list, &index);
  int result = 2;
  if (pick == Pick::kChosen) {
    StringListItemText name(list, index);
    LoadServerEntry(name.text());
    // The choice stands either way; a person is told that the list will not remember it.
    if (!AcceptServerChoice(name.text())) {
      terminal.Write("The choice could not be saved in the profile: ");
      terminal.Write(platform::DescribeProfileOutcome(platform::LastProfileWriteOutcome()).c_str());
      terminal.Write("\n");
    }
    result = 1;
  } else {
    CancelServerChoice();
  }
  FreeStringList(list);
  return result;
}
