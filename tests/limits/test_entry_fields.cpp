// Each ConnectionEntry field at its width minus one, its width, one more and far beyond: the text is
// cut to the width minus one and nothing outside the record changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <new>
#include <string>

#include "entry/connection_entry.h"
#include "tests/support/guarded_buffer.h"

namespace {

// The six texts of a connection entry, with defaults that each row overrides in exactly one field,
// so any change in another field points to a write past the one under test.
struct Fields {
  std::string protocol = "TCP", host = "dbhost", port = "7000", username = "dbuser", password = "pw",
              description = "note";
};

// Joins the parts as protocol:host,port:username:password;description; the defaults give
// "TCP:dbhost,7000:dbuser:pw;note", 30 characters.
std::string Compose(const Fields& f) {
  return f.protocol + ":" + f.host + "," + f.port + ":" + f.username + ":" + f.password + ";" + f.description;
}

std::string Upper(std::string text) {
  // The cast to unsigned char keeps std::toupper defined for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

TEST(EntryFieldLimits, EachFieldIsCutToItsWidthWithinTheRecord) {
  struct Field {
    const char* name;
    size_t width;
    // A pointer to member lets the one loop below put the long text into whichever field the row
    // names.
    std::string Fields::*member;
  };
  const Field fields[] = {
      {"protocol", kProtocolSize, &Fields::protocol},
      {"host", kHostSize, &Fields::host},
      {"port", kPortSize, &Fields::port},
      {"username", kUsernameSize, &Fields::username},
      {"password", kPasswordSize, &Fields::password},
      {"description", kDescriptionSize, &Fields::description},
  };
  for (const Field& field : fields) {
    // Far beyond: as long as the 255 characters of an entry text allow.
    const size_t far = 255 - (Compose(Fields{}).size() - (Fields{}.*field.member).size());
    for (size_t length : {field.width - 1, field.width, field.width + 1, far}) {
      SCOPED_TRACE(std::string(field.name) + " of " + std::to_string(length) + " characters");
      Fields input;
      input.*field.member = Pattern(length);
      const std::string text = Compose(input);
      ASSERT_LE(text.size(), 255u);

      // The buffer is exactly one record, so a write past the record's end trips the guards, while
      // a write past a field but inside the record shows up as a wrong neighbouring field.
      GuardedBuffer record(sizeof(ConnectionEntry));
      auto* entry = new (record.data()) ConnectionEntry;
      ParseConnectionEntry(text.c_str(), entry);
      EXPECT_TRUE(record.GuardsIntact());

      Fields expect;
      // Only the field under test differs from the defaults, cut to its width minus one.
      expect.*field.member = Pattern(std::min(length, field.width - 1));
      // The parser gives the protocol back upper-cased, so the expected protocol is upper-cased as
      // well.
      expect.protocol = Upper(expect.protocol);
      EXPECT_EQ(std::string(entry->protocol), expect.protocol);
      EXPECT_EQ(std::string(entry->host), expect.host);
      EXPECT_EQ(std::string(entry->port), expect.port);
      EXPECT_EQ(std::string(entry->username), expect.username);
      EXPECT_EQ(std::string(entry->password), expect.password);
      EXPECT_EQ(std::string(entry->description), expect.description);
    }
  }
}
