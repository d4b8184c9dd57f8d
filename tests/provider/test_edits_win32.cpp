// ApplyProfileEdits through the system's profile functions: a set is made edit by edit under the update
// mutex, and when one edit fails the ones before it are put back, so the file holds every change or
// none.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/temp_folder.h"

namespace {

using Kind = platform::ProfileKeyEdit::Kind;

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

constexpr char kProfile[] =
    "[Servers]\r\nprod=TCP:p,1\r\ntest=TCP:t,1\r\ndev=TCP:d,1\r\n[Brontel]\r\nMServer=prod\r\n"
    "MServer.Ledger=dev,prod\r\n";

TEST(EditsWin32, ARenameWithTheKeysThatNameItIsMadeWhole) {
  const TempFolder folder;
  const std::string file = folder.PathOf("KORVA.INI");
  std::ofstream(file, std::ios::binary) << kProfile;
  const platform::ProfileKeyEdit edits[] = {{Kind::kRename, "Servers", "prod", "live"},
                                            {Kind::kWrite, "Brontel", "MServer", "live"},
                                            {Kind::kWrite, "Brontel", "MServer.Ledger", "dev,live"},
                                            {Kind::kDelete, "Servers", "test", nullptr}};
  EXPECT_TRUE(platform::ApplyProfileEdits(edits, std::size(edits), file.c_str()));
  EXPECT_EQ(
      ReadAll(file),
      "[Servers]\r\nlive=TCP:p,1\r\ndev=TCP:d,1\r\n[Brontel]\r\nMServer=live\r\nMServer.Ledger=dev,live\r\n");
}

// Each set fails at its last edit: every edit before it is put back and the file is as it was.
TEST(EditsWin32, AFailedEditPutsBackTheOnesBeforeIt) {
  const std::vector<std::vector<platform::ProfileKeyEdit>> kSets = {
      {{Kind::kWrite, "Brontel", "MServer", "live"},
       {Kind::kWrite, "Brontel", "Spare", "1"},
       {Kind::kRename, "Servers", "prod", "DEV"}},
      {{Kind::kRename, "Servers", "prod", "live"},
       {Kind::kRename, "Servers", "dev", "staging"},
       {Kind::kRename, "Servers", "test", "LIVE"}},
      {{Kind::kWrite, "Brontel", "MServer", "test"}, {Kind::kRename, "Servers", "dev", "a=b"}},
  };
  const TempFolder folder;
  const std::string file = folder.PathOf("KORVA.INI");
  for (size_t i = 0; i < kSets.size(); ++i) {
    SCOPED_TRACE(i);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << kProfile;
    EXPECT_FALSE(platform::ApplyProfileEdits(kSets[i].data(), kSets[i].size(), file.c_str()));
    EXPECT_EQ(ReadAll(file), kProfile);
  }
}

}  // namespace
