// StringList operations over movable global memory. Each operation locks what it reads and unlocks it
// before it returns, so no address inside a block outlives one call and every block may move.
#include "profile/string_list.h"

#include <cstdint>
#include <cstring>

#include "base/text_copy.h"
#include "profile/text_routines.h"

using platform::MemHandle;

namespace {

constexpr uint32_t kMovableZeroed = platform::kGmemMoveable | platform::kGmemZeroInit;
// The largest count whose block size still fits a size_t.
constexpr size_t kMaxSlots = (SIZE_MAX - kStringListSlotsOffset) / kStringListSlotSize;

size_t ListBytes(int32_t count) {
  return kStringListSlotsOffset + static_cast<size_t>(count) * kStringListSlotSize;
}

// A list block locked for the life of the view. Slots are copied in and out with memcpy, so the view
// needs no alignment of the block beyond what the platform gives.
class LockedList {
 public:
  explicit LockedList(StringList list)
      : list_(list), bytes_(static_cast<unsigned char*>(platform::GlobalLock(list))) {}
  ~LockedList() {
    if (bytes_ != nullptr) platform::GlobalUnlock(list_);
  }
  LockedList(const LockedList&) = delete;
  LockedList& operator=(const LockedList&) = delete;

  bool valid() const { return bytes_ != nullptr; }
  int32_t count() const {
    int32_t count;
    std::memcpy(&count, bytes_, sizeof count);
    return count;
  }
  void set_count(int32_t count) { std::memcpy(bytes_, &count, sizeof count); }
  MemHandle slot(int32_t index) const {
    MemHandle item;
    std::memcpy(&item, bytes_ + SlotOffset(index), sizeof item);
    return item;
  }
  void set_slot(int32_t index, MemHandle item) {
    std::memcpy(bytes_ + SlotOffset(index), &item, sizeof item);
  }

 private:
  static size_t SlotOffset(int32_t index) {
    return kStringListSlotsOffset + static_cast<size_t>(index) * kStringListSlotSize;
  }
  StringList list_;
  unsigned char* bytes_;
};

// A new item block holding text and its NUL, or null when memory is refused.
MemHandle NewItem(const char* text) {
  size_t bytes = std::strlen(text) + 1;
  MemHandle item = platform::GlobalAlloc(kMovableZeroed, bytes);
  if (item == nullptr) return nullptr;
  if (void* target = platform::GlobalLock(item)) {
    std::memcpy(target, text, bytes);
    platform::GlobalUnlock(item);
  }
  return item;
}

}  // namespace

StringList ResizeStringList(StringList list, int32_t count) {
  if (count < 0 || static_cast<size_t>(count) > kMaxSlots) return list;
  if (list == nullptr) {
    StringList created = platform::GlobalAlloc(kMovableZeroed, ListBytes(count));
    if (created == nullptr) return nullptr;
    LockedList view(created);
    if (view.valid()) view.set_count(count);
    return created;
  }
  {
    LockedList view(list);
    if (!view.valid()) return list;
    int32_t current = view.count();
    if (count == current) return list;
    if (count < current) {
      for (int32_t i = count; i < current; ++i) {
        platform::GlobalFree(view.slot(i));
        view.set_slot(i, nullptr);
      }
      // The count drops before the block shrinks, so a refused shrink still leaves a sound list.
      view.set_count(count);
    }
  }
  if (platform::GlobalReAlloc(list, ListBytes(count), kMovableZeroed) == nullptr) return list;
  LockedList view(list);
  if (view.valid()) view.set_count(count);
  return list;
}

void FreeStringList(StringList list) {
  if (list == nullptr) return;
  {
    LockedList view(list);
    if (view.valid()) {
      for (int32_t i = 0; i < view.count(); ++i) platform::GlobalFree(view.slot(i));
    }
  }
  platform::GlobalFree(list);
}

int32_t GetStringListCount(StringList list) {
  LockedList view(list);
  return view.valid() ? view.count() : -1;
}

MemHandle GetStringListItem(StringList list, int32_t index) {
  LockedList view(list);
  if (!view.valid() || index < 0 || index >= view.count()) return nullptr;
  return view.slot(index);
}

StringListItemText::StringListItemText(StringList list, int32_t index)
    : item_(GetStringListItem(list, index)),
      text_(item_ != nullptr ? static_cast<const char*>(platform::GlobalLock(item_)) : nullptr) {}

StringListItemText::~StringListItemText() {
  if (text_ != nullptr) platform::GlobalUnlock(item_);
}

char* GetStringListText(char* buffer, int size, StringList list, int32_t index) {
  if (buffer == nullptr || size < 1) return buffer;
  CopyText(buffer, static_cast<size_t>(size), StringListItemText(list, index).text());
  return buffer;
}

StringList SetStringListItem(StringList list, int32_t index, const char* text) {
  if (list == nullptr) return nullptr;
  int32_t count = GetStringListCount(list);
  if (index == count) {
    ResizeStringList(list, count + 1);
    count = GetStringListCount(list);
  }
  if (index < 0 || index >= count) return list;
  MemHandle item = NewItem(text != nullptr ? text : "");
  if (item == nullptr) return list;  // memory refused: the slot keeps what it held
  LockedList view(list);
  if (!view.valid()) {
    platform::GlobalFree(item);
    return list;
  }
  platform::GlobalFree(view.slot(index));
  view.set_slot(index, item);
  return list;
}

StringList AddUniqueString(StringList list, const char* text) {
  if (list == nullptr) list = ResizeStringList(nullptr, 0);
  if (list == nullptr) return nullptr;
  int32_t count = GetStringListCount(list);
  // Each item is compared where it lies rather than through a 256-byte copy, so no item is too long.
  for (int32_t i = 0; i < count; ++i) {
    if (SameTextIgnoringCase(StringListItemText(list, i).text(), text)) return list;
  }
  return SetStringListItem(list, count, text);
}

void ReverseStringList(StringList list) {
  LockedList view(list);
  if (!view.valid()) return;
  for (int32_t i = 0, j = view.count() - 1; i < j; ++i, --j) {
    MemHandle first = view.slot(i);
    view.set_slot(i, view.slot(j));
    view.set_slot(j, first);
  }
}
