// The platform layer: the only system services that the portable logic calls. platform/win32 passes
// each call through to kernel32 and the C runtime; platform/posix gives the same observable results on
// Linux with code of our own. The build picks the folder; nothing above this header tests the platform.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// ---- Profile services: the contracts of the Win32 private-profile functions of the same names ----
// A null or empty file name names no file: reads answer as for a missing file, and writes fail.

// Copies the value of key in section of file into out (at most size - 1 characters and a NUL), or def
// when the key or section is absent. A null key lists the section's key names, a null section the
// section names, each name followed by a NUL and the list by one more. Returns the characters copied.
uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* def, char* out,
                                  uint32_t size, const char* file);

// The value of key read as an integer the way Windows parses it, or def.
uint32_t GetPrivateProfileIntA(const char* section, const char* key, int32_t def, const char* file);

// Stores key = value; a null value removes the key, a null key removes the section. False on failure.
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file);

// Moves key to the end of section's keys with value, as one change of the file: the key's line (the
// first one, the one a read gives) goes, and key=value is written after the section's last key line;
// every other line stays. A section without the key is left as it is: only an entry that exists is
// moved. A key the section lists twice is not moved either (the line moved last would no longer be the
// one a read gives). True when the file holds the moved entry or had none to move; false when it could
// not be changed or lists the key twice (the entry then stays where it was, see each platform).
bool MoveProfileKeyLast(const char* section, const char* key, const char* value, const char* file);

// Renames key in section to new_key where it stands, as one change of the file: the key's line (the
// first one, the one a read gives) keeps its place, its value and the rest of its text, and only its
// name changes; every other line stays. A new name that differs only in letter case changes the
// spelling. A section without the key is left as it is: only an entry that exists is renamed. True when
// the file holds the renamed entry or had none to rename; false, and the file unchanged, when it could
// not be changed, when new_key already names another key of the section (letter case ignored, as reads
// match), when the section lists key twice (reads would then take the second line under the old name),
// or when new_key is empty or would read back as another name (a line break, '=', a leading ';' or
// '['). Where a platform cannot keep the place, see its notes.
bool RenameProfileKey(const char* section, const char* key, const char* new_key, const char* file);

// One change of a key in a set that ApplyProfileEdits makes as one change of the file.
struct ProfileKeyEdit {
  enum class Kind {
    kWrite,   // key = text, as WritePrivateProfileStringA writes it
    kDelete,  // the key goes, as WritePrivateProfileStringA with a null value removes it (text unused)
    kRename,  // the key gets text as its name where it stands, as RenameProfileKey renames it
  };
  Kind kind;
  const char* section;
  const char* key;
  const char* text;
};

// Applies count edits to the profile file in order, all as one change of the file: a reader sees the
// file as it was before them or as it is after all of them, never in between. Each edit does what its
// single call does and is refused where that call would be (a null or empty name, a line break, a
// rename onto another key, ...), judged on the file as the edits before it left it; a refused edit or a
// failure of the write refuses the whole set and leaves the file unchanged. True when the file holds
// every change (edits with nothing to do included). A set of renames only makes no file where none
// exists. Where a platform cannot make the set one change, see its notes.
bool ApplyProfileEdits(const ProfileKeyEdit* edits, size_t count, const char* file);

// The longest a writer of the profile waits for another to finish before it gives up.
inline constexpr uint32_t kProfileLockWaitMs = 10000;

// Holds the lock that orders the profile's writers for the life of the object, so that a read and the
// write that depends on it are one step: no other writer comes between them. This thread's own writes
// inside go through; create and destroy it on one thread, around that thread's calls only. On Linux it
// is the provider's writer lock on the file (every process using the library; none while the file does
// not exist yet); on Windows, whose profile functions keep no lock, a named mutex orders this library's
// own instances. When the lock cannot be had within kProfileLockWaitMs, Held() is false and the calls
// inside go on unordered, as they would without it.
class ProfileUpdate;

// One state of the profile file for a call made of many reads (a login): while one is alive on a
// thread, that thread's reads of a file take the parse its first read found (one status read and one
// open), instead of looking at the file again for each value. A write by this thread drops it, so the
// reads after take the file as the write left it, and so does a ProfileUpdate that gets the lock, so
// the reads inside see the file as it is under the lock. Snapshots nest; create and destroy one on one
// thread. On Windows, whose profile functions read the file at each call, it does nothing.
class ProfileSnapshot {
 public:
  ProfileSnapshot();
  ~ProfileSnapshot();
  ProfileSnapshot(const ProfileSnapshot&) = delete;
  ProfileSnapshot& operator=(const ProfileSnapshot&) = delete;
};

class ProfileUpdate {
 public:
  explicit ProfileUpdate(const char* file);
  ~ProfileUpdate();
  ProfileUpdate(const ProfileUpdate&) = delete;
  ProfileUpdate& operator=(const ProfileUpdate&) = delete;

  bool Held() const { return lock_ != nullptr; }

 private:
  void* lock_ = nullptr;  // the platform's lock object, null when not held
};

// The encoding of a profile file's text, told by its first bytes.
enum class ProfileEncoding {
  kBytes,    // 8-bit text of the code page, as it is; also a missing or unreadable file
  kUtf16Le,  // UTF-16LE (byte order mark FF FE): read as text of the code page, as Windows reads it
  kUtf16Be,  // UTF-16BE (mark FE FF): Windows reads its bytes as 8-bit text; on Linux it reads as empty
};
// The encoding of the profile file named (for a missing or unreadable file kBytes).
ProfileEncoding GetProfileEncoding(const char* file);
// The encoding that a file's first bytes tell (size may be below 2).
inline ProfileEncoding EncodingOfFirstBytes(const char* bytes, size_t size) {
  if (size < 2) return ProfileEncoding::kBytes;
  const auto first = static_cast<unsigned char>(bytes[0]);
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (first == 0xFF && second == 0xFE) return ProfileEncoding::kUtf16Le;
  if (first == 0xFE && second == 0xFF) return ProfileEncoding::kUtf16Be;
  return ProfileEncoding::kBytes;
}

// The folder the profile file falls back to (the Windows directory; /etc on Linux). Returns its length,
// or 0 on failure; at most size - 1 characters are written.
uint32_t GetWindowsDirectoryA(char* out, uint32_t size);

// The separator of the profile location rule: '\\' on Windows, '/' on Linux.
extern const char kPathSeparator;

// ---- Movable global memory: the contract of the Win32 Global* family ----
// A block keeps one handle for its whole life (also across GlobalReAlloc), starts zero-filled when
// asked, and its bytes are reached only between GlobalLock and GlobalUnlock.

using MemHandle = void*;
inline constexpr uint32_t kGmemMoveable = 0x0002;
inline constexpr uint32_t kGmemZeroInit = 0x0040;

MemHandle GlobalAlloc(uint32_t flags, size_t bytes);
void* GlobalLock(MemHandle handle);
bool GlobalUnlock(MemHandle handle);
// Resizes a block in place of its handle; with kGmemZeroInit the added bytes are zero. Returns the
// same handle, or null on failure (the block is then unchanged).
MemHandle GlobalReAlloc(MemHandle handle, size_t bytes, uint32_t flags);
// Frees a block; a null handle is ignored. Returns null on success.
MemHandle GlobalFree(MemHandle handle);

// ---- Run-time file access for the file signature (binary mode, no translation) ----

// Opens path for reading; returns a descriptor, or -1 with errno set when the file cannot be opened
// (a directory cannot).
int OpenFileForSampling(const char* path);
// The file's size (as a signed 32-bit number) and modification time (seconds since 1970, 32 bits).
bool GetFileSizeAndTime(int fd, int32_t* size, uint32_t* mtime);
// Reads the one byte at offset; returns false when no byte could be read.
bool ReadByteAt(int fd, int32_t offset, unsigned char* byte);
void CloseSampledFile(int fd);

}  // namespace platform
