// The servers the dialog offers an application, in its order: the application key's names or every
// server, reversed, so the last named or most recently chosen comes first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/profile_folder.h"
#include "ui/offered_servers.h"

namespace {

// The texts of the list offered to application, in order; the list is freed.
std::vector<std::string> Offered(const char* application) {
  StringList list = ListOfferedServers(application);
  std::vector<std::string> texts;
  texts.reserve(static_cast<size_t>(std::max(GetStringListCount(list), int32_t{0})));  // -1: no list
  for (int32_t i = 0; i < GetStringListCount(list); ++i)
    texts.emplace_back(StringListItemText(list, i).text());
  FreeStringList(list);
  return texts;
}

struct Row {
  const char* label;
  const char* profile;
  std::vector<std::string> offered;
};

const char kServers[] = "[Servers]\r\nA=TCP:a\r\nB=TCP:b\r\nC=TCP:c\r\n";

TEST(ListOfferedServers, Order) {
  const Row rows[] = {
      {"every server, last first", "[Brontel]\r\nMServer=A\r\n", {"C", "B", "A"}},
      {"names of the application key, trimmed, comment dropped",
       "[Brontel]\r\nMServer.App=X, Y ,Z ; test\r\n",
       {"Z", "Y", "X"}},
      {"application key in other letter case", "[Brontel]\r\nmserver.APP=X,Y\r\n", {"Y", "X"}},
      {"two commas in a row keep an empty name", "[Brontel]\r\nMServer.App=X,,Y\r\n", {"Y", "", "X"}},
      {"trailing comma adds nothing", "[Brontel]\r\nMServer.App=X,Y,\r\n", {"Y", "X"}},
      {"a single comma is one empty name", "[Brontel]\r\nMServer.App=,\r\n", {""}},
      {"names are not looked up or made unique", "[Brontel]\r\nMServer.App=Q,Q\r\n", {"Q", "Q"}},
      {"application key of only a comment offers every server",
       "[Brontel]\r\nMServer.App=;none\r\n",
       {"C", "B", "A"}},
      {"other application's key is no choice", "[Brontel]\r\nMServer.Other=X\r\n", {"C", "B", "A"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    WriteProfile(std::string(row.profile) + kServers);
    EXPECT_EQ(Offered("App"), row.offered);
  }
}

TEST(ListOfferedServers, WithoutApplicationEveryServerIsOffered) {
  WriteProfile(std::string("[Brontel]\r\nMServer.=X\r\n") + kServers);
  EXPECT_EQ(Offered(nullptr), (std::vector<std::string>{"C", "B", "A"}));
}

TEST(ListOfferedServers, ServersAreDistinctWithFirstSpellingKept) {
  WriteProfile("[Servers]\r\nA=1\r\nb=2\r\na=3\r\nB=4\r\nc=5\r\n");
  EXPECT_EQ(Offered("App"), (std::vector<std::string>{"c", "b", "A"}));
}

// A [Servers] section longer than the first key listing: every server is offered, the last first and
// whole, never a name cut where the listing was cut.
TEST(ListOfferedServers, LongServersSectionIsOfferedWhole) {
  std::string profile = "[Servers]\r\n";
  std::vector<std::string> offered;
  for (int i = 0; i < 600; ++i) {
    const std::string name = std::string("SRV").append(std::to_string(1000 + i));
    profile.append(name).append("=TCP:h").append(std::to_string(i)).append("\r\n");
    offered.insert(offered.begin(), name);
  }
  WriteProfile(profile);
  EXPECT_EQ(Offered("App"), offered);
}

TEST(ListOfferedServers, NothingToOffer) {
  WriteProfile("[Brontel]\r\nMServer=A\r\n");
  EXPECT_EQ(ListOfferedServers("App"), nullptr);
}

TEST(ListOfferedServers, NameTooLongForAKeyOffersEveryServer) {
  const std::string name(252, 'n');  // "MServer." and 252 characters do not fit 260 bytes
  WriteProfile("[Brontel]\r\nMServer." + name + "=X\r\n" + kServers);
  EXPECT_EQ(Offered(name.c_str()), (std::vector<std::string>{"C", "B", "A"}));
}

}  // namespace
