// The extended attributes of a file (POSIX ACLs, security labels, user attributes) carried over to its
// replacement, so that a rewrite keeps who may use the file and how it is labelled.
#pragma once

namespace platform::provider {

// Gives the file to exactly the attributes of the file from that this writer can see: each copied,
// and any the new file got on its own (a folder's default ACL) removed. A file system without extended
// attributes has none to copy. False, with errno, when one cannot be copied or removed.
bool CopyExtendedAttributes(int from, int to);

// Gives the file to the access ACL of the file from with every read permission taken out; nothing
// where from has none. False, with errno, when it cannot be read or set.
bool CopyAccessAclWithoutRead(int from, int to);

}  // namespace platform::provider
