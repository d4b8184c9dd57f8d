// Movable global memory on Linux: a handle names a small record that owns the bytes, so the handle
// stays the same when the bytes move on reallocation.
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace platform {
namespace {

struct Block {
  size_t size;
  unsigned char* bytes;
  unsigned locks;
};

}  // namespace

MemHandle GlobalAlloc(uint32_t flags, size_t bytes) {
  if (bytes == SIZE_MAX) return nullptr;  // no room for the extra byte below
  auto* block = static_cast<Block*>(std::malloc(sizeof(Block)));
  if (block == nullptr) return nullptr;
  // One byte more than asked, so that a block of 0 bytes still has an address to lock.
  block->bytes = static_cast<unsigned char*>((flags & kGmemZeroInit) ? std::calloc(bytes + 1, 1)
                                                                     : std::malloc(bytes + 1));
  if (block->bytes == nullptr) {
    std::free(block);
    return nullptr;
  }
  block->size = bytes;
  block->locks = 0;
  return block;
}

void* GlobalLock(MemHandle handle) {
  if (handle == nullptr) return nullptr;
  auto* block = static_cast<Block*>(handle);
  ++block->locks;
  return block->bytes;
}

bool GlobalUnlock(MemHandle handle) {
  if (handle == nullptr) return false;
  auto* block = static_cast<Block*>(handle);
  if (block->locks > 0) --block->locks;
  return block->locks > 0;  // as Win32: nonzero while the block is still locked
}

MemHandle GlobalReAlloc(MemHandle handle, size_t bytes, uint32_t flags) {
  if (handle == nullptr || bytes == SIZE_MAX) return nullptr;
  auto* block = static_cast<Block*>(handle);
  auto* moved = static_cast<unsigned char*>(std::realloc(block->bytes, bytes + 1));
  if (moved == nullptr) return nullptr;
  if ((flags & kGmemZeroInit) && bytes > block->size)
    std::memset(moved + block->size, 0, bytes - block->size + 1);
  block->bytes = moved;
  block->size = bytes;
  return handle;
}

MemHandle GlobalFree(MemHandle handle) {
  if (handle == nullptr) return nullptr;
  auto* block = static_cast<Block*>(handle);
  std::free(block->bytes);
  std::free(block);
  return nullptr;
}

}  // namespace platform
