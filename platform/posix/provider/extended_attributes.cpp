// Listing, copying and removing extended attributes through the provider's system calls.
#include "platform/posix/provider/extended_attributes.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/provider/system_calls.h"

namespace platform::provider {
namespace {

// Reads a list or a value whose size may change between asking and reading: asks again then.
template <typename Read>
bool ReadSized(Read read, std::vector<char>* out) {
  for (;;) {
    const ssize_t size = read(nullptr, 0);
    if (size < 0) return false;
    out->resize(static_cast<size_t>(size));
    const ssize_t got = read(out->data(), out->size());
    if (got >= 0) {
      out->resize(static_cast<size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

// The names of the file's attributes; none where the file system keeps none.
bool Names(int fd, std::vector<std::string>* names) {
  std::vector<char> list;
  if (!ReadSized([fd](char* buffer, size_t size) { return Sys().flistxattr(fd, buffer, size); }, &list)) {
    return errno == ENOTSUP;
  }
  names->clear();
  for (size_t at = 0; at < list.size();) {
    std::string_view name(list.data() + at);
    names->emplace_back(name);
    at += name.size() + 1;
  }
  return true;
}

// The access ACL as the kernel keeps it: a 4-byte version, then entries of a 2-byte tag, 2-byte
// permissions and 4-byte id; read is the permissions' bit 4.
constexpr char kAccessAcl[] = "system.posix_acl_access";
constexpr size_t kAclHeaderBytes = 4;
constexpr size_t kAclEntryBytes = 8;
constexpr size_t kAclPermOffset = 2;
constexpr unsigned char kAclRead = 4;

}  // namespace

bool CopyAccessAclWithoutRead(int from, int to) {
  std::vector<char> acl;
  auto read = [from](void* buffer, size_t size) { return Sys().fgetxattr(from, kAccessAcl, buffer, size); };
  if (!ReadSized(read, &acl)) {
    if (errno == ENOTSUP) return true;
    // No ACL on the profile: none on the copy either (one it had before would let others in).
    return errno == ENODATA && (Sys().fremovexattr(to, kAccessAcl) == 0 || errno == ENODATA);
  }
  // The permissions are little-endian: their low byte holds the read bit.
  for (size_t at = kAclHeaderBytes; at + kAclEntryBytes <= acl.size(); at += kAclEntryBytes)
    acl[at + kAclPermOffset] = static_cast<char>(acl[at + kAclPermOffset] & ~kAclRead);
  return Sys().fsetxattr(to, kAccessAcl, acl.data(), acl.size(), 0) == 0;
}

bool CopyExtendedAttributes(int from, int to) {
  std::vector<std::string> wanted;
  std::vector<std::string> present;
  if (!Names(from, &wanted) || !Names(to, &present)) return false;
  for (const std::string& name : present) {
    bool kept = false;
    for (const std::string& other : wanted) kept = kept || other == name;
    if (!kept && Sys().fremovexattr(to, name.c_str()) != 0) return false;
  }
  std::vector<char> value;
  for (const std::string& name : wanted) {
    auto read = [from, &name](void* buffer, size_t size) {
      return Sys().fgetxattr(from, name.c_str(), buffer, size);
    };
    if (!ReadSized(read, &value)) return false;
    if (Sys().fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

}  // namespace platform::provider
