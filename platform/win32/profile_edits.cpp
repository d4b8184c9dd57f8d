// ApplyProfileEdits on Windows, whose profile functions have no transaction: the edits are made one by
// one through the single calls under the update mutex, each result checked, and when one fails the
// ones made before it are undone, last first. What this cannot guard: a reader (readers take no lock)
// or a program that does not take the mutex sees the file between two edits; the system's own rewrite
// of the file failing halfway (it is not atomic); the process ending before a put-back, or a put-back
// failing as well. A put-back keeps every entry and value, but a deleted key written back comes last in
// its section, a section a write made stays behind empty, and a rename undone where the section could
// not be rewritten leaves the entry last.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/profile_section.h"

namespace platform {
namespace {

using Kind = ProfileKeyEdit::Kind;

// What undoes one edit that was made: the key's old value written back, the key deleted, or the rename
// made the other way.
struct Undo {
  enum class Action { kNothing, kWriteOld, kDelete, kRenameBack } action = Action::kNothing;
  const ProfileKeyEdit* edit = nullptr;
  std::string old;
};

// What would undo edit, read before it is made; false when the old value is too long to put back.
bool PrepareUndo(const ProfileKeyEdit& edit, const char* file, Undo* undo) {
  undo->edit = &edit;
  std::string old;
  const win32::Stored stored = win32::ReadWholeValue(edit.section, edit.key, file, &old);
  if (stored == win32::Stored::kTooLong) return edit.kind == Kind::kRename;  // a rename keeps the value
  const bool existed = stored == win32::Stored::kValue;
  using Action = Undo::Action;
  switch (edit.kind) {
    case Kind::kWrite:
      undo->action = existed ? Action::kWriteOld : Action::kDelete;
      break;
    case Kind::kDelete:
      undo->action = existed ? Action::kWriteOld : Action::kNothing;
      break;
    case Kind::kRename:
      undo->action = existed ? Action::kRenameBack : Action::kNothing;
      break;
  }
  undo->old = std::move(old);
  return true;
}

bool Apply(const ProfileKeyEdit& edit, const char* file) {
  switch (edit.kind) {
    case Kind::kWrite:
      return ::WritePrivateProfileStringA(edit.section, edit.key, edit.text, file) != FALSE;
    case Kind::kDelete:
      return ::WritePrivateProfileStringA(edit.section, edit.key, nullptr, file) != FALSE;
    case Kind::kRename:
      return RenameProfileKey(edit.section, edit.key, edit.text, file);
  }
  return false;
}

void PutBack(const Undo& undo, const char* file) {
  const ProfileKeyEdit& edit = *undo.edit;
  switch (undo.action) {
    case Undo::Action::kNothing:
      break;
    case Undo::Action::kWriteOld:
      ::WritePrivateProfileStringA(edit.section, edit.key, undo.old.c_str(), file);
      break;
    case Undo::Action::kDelete:
      ::WritePrivateProfileStringA(edit.section, edit.key, nullptr, file);
      break;
    case Undo::Action::kRenameBack:
      RenameProfileKey(edit.section, edit.text, edit.key, file);
      break;
  }
}

bool Given(const ProfileKeyEdit& edit) {
  return edit.section != nullptr && edit.key != nullptr &&
         (edit.kind == Kind::kDelete || edit.text != nullptr);
}

}  // namespace

bool ApplyProfileEdits(const ProfileKeyEdit* edits, size_t count, const char* file) {
  if (file == nullptr || file[0] == '\0' || (edits == nullptr && count > 0)) return false;
  for (size_t i = 0; i < count; ++i)
    if (!Given(edits[i])) return false;
  if (count == 0) return true;
  const ProfileUpdate update(file);  // the renames inside take the same mutex again, which a mutex allows
  if (!update.Held()) return false;  // another instance is stuck between its calls: leave the file be
  std::vector<Undo> done;
  for (size_t i = 0; i < count; ++i) {
    Undo undo;
    if (PrepareUndo(edits[i], file, &undo) && Apply(edits[i], file)) {
      done.push_back(std::move(undo));
      continue;
    }
    for (auto it = done.rbegin(); it != done.rend(); ++it) PutBack(*it, file);
    return false;
  }
  return true;
}

}  // namespace platform
