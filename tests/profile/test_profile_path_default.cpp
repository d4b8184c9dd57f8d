// Without KORVAINI at the first access, the profile file lies in the Windows directory (/etc on Linux).
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "profile/profile_limits.h"
#include "profile/profile_path.h"
#include "tests/support/profile_folder.h"

TEST(ProfilePathDefault, TheWindowsDirectoryHoldsTheProfileFile) {
  SetVariable("KORVAINI", nullptr);
  char directory[kPathSize];
  ASSERT_GT(platform::GetWindowsDirectoryA(directory, kPathSize), 0u);
  std::string expected = std::string(directory) + platform::kPathSeparator + "KORVA.INI";
  EXPECT_EQ(std::string(GetProfilePath()), expected);
  SetVariable("KORVAINI", ProfileFolder().c_str());
  EXPECT_EQ(std::string(GetProfilePath()), expected);  // later changes have no effect
}
