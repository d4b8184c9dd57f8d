// The owner-only permissions as a security descriptor, built by the system from its text form.
#include "cli/win32/owner_only_access.h"

#include <sddl.h>

#include <vector>

namespace {

// The string SID of the user the process runs as, empty when the token cannot be read.
std::string ProcessUserSid() {
  HANDLE token = nullptr;
  if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token) == FALSE) return "";
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  std::string text;
  char* sid = nullptr;
  if (size != 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size) != FALSE &&
      ::ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid) != FALSE) {
    text = sid;
    ::LocalFree(sid);
  }
  ::CloseHandle(token);
  return text;
}

}  // namespace

PSECURITY_DESCRIPTOR MakeOwnerOnlyDescriptor() {
  const std::string user = ProcessUserSid();
  if (user.empty()) return nullptr;
  // P: protected, nothing inherited; FA: full control; 0x1301bf: icacls' Modify (read, write, execute,
  // delete).
  const std::string text = "D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;0x1301bf;;;" + user + ")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::ConvertStringSecurityDescriptorToSecurityDescriptorA(text.c_str(), SDDL_REVISION_1, &descriptor,
                                                             nullptr) == FALSE)
    return nullptr;
  return descriptor;
}
