// The profile file made for a password on Windows, with its permissions from the start: a new file would
// otherwise take its folder's, which in a shared folder let every user read it. Made exclusively and
// without following a reparse point, so a name planted in a folder others can write is never opened.
#include "cli/secret_profile.h"

#include "cli/win32/owner_only_access.h"

bool MakeOwnerOnlyProfile(const std::string& path) {
  // Without a descriptor the writer makes the file as any other, and the exposure is pointed out after.
  const PSECURITY_DESCRIPTOR descriptor = MakeOwnerOnlyDescriptor();
  if (descriptor == nullptr) return false;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  ::LocalFree(descriptor);
  if (file == INVALID_HANDLE_VALUE) return false;  // there is a file (or no folder): the writer says what
  ::CloseHandle(file);
  return true;
}

void RemoveMadeProfile(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) == FALSE) return;
  const DWORD notRegular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
  if ((data.dwFileAttributes & notRegular) == 0 && data.nFileSizeHigh == 0 && data.nFileSizeLow == 0)
    ::DeleteFileA(path.c_str());
}
