// The update lock around a read and the write that depends on it: other writers are held off while it
// lasts, while this thread's own writes inside go through, whatever spelling names the folder.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"
#include "tests/support/provider_folder.h"

namespace {

// A write that waits for its own thread's lock never returns: end the program instead of the test run.
constexpr unsigned kDeadlockSeconds = 20;

// Whether another writer (a lock through a description of its own) could lock the folder right now.
bool FolderFree(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  const int error = errno;
  ::close(fd);
  EXPECT_TRUE(free || error == EWOULDBLOCK);
  return free;
}

using ProviderUpdate = ProviderFolder;

TEST_F(ProviderUpdate, HoldsOtherWritersOffAndLetsItsOwnThrough) {
  ASSERT_EQ(::symlink(folder_.c_str(), (folder_ + "/same").c_str()), 0);
  Put("[Brontel]\nMServer..=once\n");
  ::alarm(kDeadlockSeconds);
  {
    platform::ProfileUpdate update(path_.c_str());
    ASSERT_TRUE(update.Held());
    EXPECT_FALSE(FolderFree(folder_));
    const std::string spellings[] = {path_, folder_ + "/./KORVA.INI", folder_ + "/same/KORVA.INI"};
    for (const std::string& spelling : spellings) {
      SCOPED_TRACE(spelling);
      EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "Via", spelling.c_str(), spelling.c_str()));
      EXPECT_FALSE(FolderFree(folder_)) << "the inner write must not end the update";
    }
    {
      platform::ProfileUpdate inner(path_.c_str());
      EXPECT_TRUE(inner.Held());
    }
    EXPECT_FALSE(FolderFree(folder_)) << "an inner update must not end the outer one";
    EXPECT_TRUE(platform::WritePrivateProfileStringA("Brontel", "MServer..", nullptr, path_.c_str()));
  }
  ::alarm(0);
  EXPECT_TRUE(FolderFree(folder_));
  EXPECT_EQ(Take(), "[Brontel]\nVia=" + folder_ + "/same/KORVA.INI\n");
}

TEST_F(ProviderUpdate, NotHeldWhereNoWriteCouldGo) {
  const std::string missing = folder_ + "/none/KORVA.INI";
  const char* const kFiles[] = {nullptr, "", missing.c_str()};
  for (const char* file : kFiles) {
    SCOPED_TRACE(file != nullptr ? file : "(null)");
    platform::ProfileUpdate update(file);
    EXPECT_FALSE(update.Held());
  }
  EXPECT_TRUE(FolderFree(folder_));
}

}  // namespace
