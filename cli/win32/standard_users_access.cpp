// Standard users' rights read off a file's or folder's access control list: the entries for the groups
// every interactive user is in (Users, Authenticated Users, INTERACTIVE, Everyone), in order, as Windows'
// access check reads them for a token that holds those groups and no others (an administrator's
// unelevated token is such a token as far as these files go).
#include "cli/win32/standard_users_access.h"

#include <aclapi.h>

#include <vector>

namespace {

std::vector<std::vector<unsigned char>> StandardUserSids() {
  std::vector<std::vector<unsigned char>> sids;
  for (WELL_KNOWN_SID_TYPE type :
       {WinBuiltinUsersSid, WinAuthenticatedUserSid, WinInteractiveSid, WinWorldSid}) {
    std::vector<unsigned char> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    if (::CreateWellKnownSid(type, nullptr, sid.data(), &size) != FALSE) sids.push_back(std::move(sid));
  }
  return sids;
}

}  // namespace

Grant StandardUsersMay(const std::string& path, DWORD rights) {
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
    return Grant::kUnknown;
  Grant grant = Grant::kRefused;
  if (dacl == nullptr) {
    grant = Grant::kGranted;  // no list at all: everyone may do anything
  } else {
    const std::vector<std::vector<unsigned char>> sids = StandardUserSids();
    GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    DWORD granted = 0;
    DWORD denied = 0;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
      void* entry = nullptr;
      if (::GetAce(dacl, i, &entry) == FALSE) continue;
      const auto* header = static_cast<ACE_HEADER*>(entry);
      if ((header->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
      const bool allows = header->AceType == ACCESS_ALLOWED_ACE_TYPE;
      if (!allows && header->AceType != ACCESS_DENIED_ACE_TYPE) continue;
      // Allowed and denied entries share their layout: the mask, then the SID.
      auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(entry);
      bool standard = false;
      for (const std::vector<unsigned char>& sid : sids)
        standard = standard || ::EqualSid(&ace->SidStart, const_cast<unsigned char*>(sid.data())) != FALSE;
      if (!standard) continue;
      DWORD mask = ace->Mask;
      ::MapGenericMask(&mask, &mapping);
      const DWORD undecided = rights & ~(granted | denied);
      (allows ? granted : denied) |= mask & undecided;
    }
    grant = (granted & rights) == rights ? Grant::kGranted : Grant::kRefused;
  }
  ::LocalFree(descriptor);
  return grant;
}
