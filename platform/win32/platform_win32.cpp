// The platform layer on Windows: each call passes straight through to kernel32 or the C runtime, except a
// profile call without a file name.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "base/text_copy.h"
#include "platform/platform.h"
#include "platform/profile_default.h"

namespace platform {

const char kPathSeparator = '\\';

namespace {
// The library has no profile file when its path would not fit (the path is then empty). Windows gives
// an empty or null file name meanings of its own (a null one is WIN.INI), so such a call never reaches
// it: reads answer as for a missing file, writes fail.
bool NoFile(const char* file) { return file == nullptr || file[0] == '\0'; }
}  // namespace

uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* def, char* out,
                                  uint32_t size, const char* file) {
  if (!NoFile(file)) return ::GetPrivateProfileStringA(section, key, def, out, size, file);
  if (out == nullptr || size == 0) return 0;
  if (section == nullptr || key == nullptr) {  // a list with no names
    out[0] = '\0';
    return 0;
  }
  const std::string_view text = ProfileDefaultText(def);
  return static_cast<uint32_t>(CopyTextN(out, size, text.data(), text.size()));
}

uint32_t GetPrivateProfileIntA(const char* section, const char* key, int32_t def, const char* file) {
  if (NoFile(file)) return static_cast<uint32_t>(def);
  return ::GetPrivateProfileIntA(section, key, def, file);
}

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file) {
  if (NoFile(file)) return false;
  return ::WritePrivateProfileStringA(section, key, value, file) != FALSE;
}

ProfileEncoding GetProfileEncoding(const char* file) {
  HANDLE handle = ::CreateFileA(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return ProfileEncoding::kBytes;
  char mark[2] = {0, 0};
  DWORD got = 0;
  const BOOL read = ::ReadFile(handle, mark, sizeof mark, &got, nullptr);
  ::CloseHandle(handle);
  return read != FALSE ? EncodingOfFirstBytes(mark, got) : ProfileEncoding::kBytes;
}

namespace {
// One mutex for the session orders this library's own instances around a read and the write that
// depends on it; the profile functions themselves stay Windows' own.
constexpr char kUpdateMutexName[] = "Local\\qlogin32.ProfileUpdate";
}  // namespace

ProfileSnapshot::ProfileSnapshot() = default;
ProfileSnapshot::~ProfileSnapshot() = default;

ProfileUpdate::ProfileUpdate(const char*) {
  HANDLE mutex = ::CreateMutexA(nullptr, FALSE, kUpdateMutexName);
  if (mutex == nullptr) return;
  const DWORD waited = ::WaitForSingleObject(mutex, kProfileLockWaitMs);
  if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {  // abandoned: its holder died, it is ours now
    lock_ = mutex;
    return;
  }
  ::CloseHandle(mutex);
}

ProfileUpdate::~ProfileUpdate() {
  if (lock_ == nullptr) return;
  ::ReleaseMutex(static_cast<HANDLE>(lock_));
  ::CloseHandle(static_cast<HANDLE>(lock_));
}

uint32_t GetWindowsDirectoryA(char* out, uint32_t size) { return ::GetWindowsDirectoryA(out, size); }

MemHandle GlobalAlloc(uint32_t flags, size_t bytes) { return ::GlobalAlloc(flags, bytes); }
void* GlobalLock(MemHandle handle) { return ::GlobalLock(handle); }
bool GlobalUnlock(MemHandle handle) { return ::GlobalUnlock(handle) != FALSE; }
MemHandle GlobalReAlloc(MemHandle handle, size_t bytes, uint32_t flags) {
  return ::GlobalReAlloc(handle, bytes, flags);
}
MemHandle GlobalFree(MemHandle handle) { return ::GlobalFree(handle); }

int OpenFileForSampling(const char* path) { return ::_open(path, _O_RDONLY | _O_BINARY); }

bool GetFileSizeAndTime(int fd, int32_t* size, uint32_t* mtime) {
  struct _stat status;
  if (::_fstat(fd, &status) != 0) return false;
  *size = static_cast<int32_t>(status.st_size);
  *mtime = static_cast<uint32_t>(status.st_mtime);
  return true;
}

bool ReadByteAt(int fd, int32_t offset, unsigned char* byte) {
  if (::_lseek(fd, offset, SEEK_SET) < 0) return false;
  return ::_read(fd, byte, 1) == 1;
}

void CloseSampledFile(int fd) { ::_close(fd); }

}  // namespace platform
