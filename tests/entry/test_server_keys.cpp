// Which [Brontel] keys are application keys, and for which application: the one test every command
// that walks the keys relies on.
#include <gtest/gtest.h>

#include <string>

#include "entry/server_keys.h"

namespace {

TEST(ApplicationOfKey, NamesTheApplicationOfAnApplicationKeyOnly) {
  const struct {
    const char* key;
    const char* application;  // null: not an application key
  } cases[] = {
      {"MServer.Ledger", "Ledger"},
      {"mserver.ledger", "ledger"},  // the prefix matches without letter case
      {"MSERVER.A.B", "A.B"},
      {"MServer.", ""},        // a key for the application of empty name
      {"MServer", nullptr},    // the default key
      {"MServer..", nullptr},  // the one-shot key
      {"mSERVER..", nullptr},
      {"MServe", nullptr},
      {"MServerX.Ledger", nullptr},
      {"Timeout", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const char* application = ApplicationOfKey(c.key);
    if (c.application == nullptr) {
      EXPECT_EQ(application, nullptr);
    } else {
      ASSERT_NE(application, nullptr);
      EXPECT_EQ(std::string(application), c.application);
    }
  }
}

}  // namespace
