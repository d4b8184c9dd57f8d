// The profile's fixed widths at their edges: the 256-byte value buffer (through the reader and the
// export), the key listing (4096 bytes at first, grown while cut), and the namespace map's 32-byte key
// and 16380-byte work text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "profile/profile_limits.h"
#include "profile/profile_value.h"
#include "profile/section_keys.h"
#include "profile/settings.h"
#include "profile/string_list.h"
#include "qlogin32.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/profile_folder.h"

namespace {

const size_t kValueLengths[] = {254, 255, 256, 257, 1000};

// Built by appending: gcc 12 misreads "literal" + std::string as an overlapping copy (-Wrestrict).
std::string ValueKey(size_t length) {
  std::string key = "v";
  key += std::to_string(length);
  return key;
}

void WriteLongValues() {
  std::string profile = "[V]\r\n";
  for (size_t length : kValueLengths) profile += ValueKey(length) + "=" + Pattern(length) + "\r\n";
  WriteProfile(profile);
}

// The names a listing holds, each up to its NUL, until the empty name that ends it.
std::vector<std::string> NamesOf(const char* listing, size_t size) {
  std::vector<std::string> names;
  size_t at = 0;
  while (at < size && listing[at] != '\0') {
    const std::string name(listing + at, strnlen(listing + at, size - at));
    names.push_back(name);
    at += name.size() + 1;
  }
  return names;
}

// A short account of a list of names: how many, and the length and end of the last.
std::string Summary(const std::vector<std::string>& names) {
  if (names.empty()) return "none";
  const std::string& last = names.back();
  return std::to_string(names.size()) + " names, the last of " + std::to_string(last.size()) + " ending " +
         last.substr(last.size() - std::min<size_t>(last.size(), 4));
}

// Distinct key names of 99 characters whose listing (each name and its NUL) totals exactly total bytes.
std::vector<std::string> NamesTotalling(size_t total) {
  std::vector<std::string> names;
  for (size_t used = 0; used < total;) {
    const size_t left = total - used;
    // A last piece too short for the number keeps a longer name before it instead.
    const size_t length = left - 1 < 150 ? left - 1 : 99;
    std::string name = "k";
    name += std::to_string(names.size());
    name += "_";
    name += Pattern(length - name.size());
    names.push_back(name);
    used += length + 1;
  }
  return names;
}

}  // namespace

TEST(ValueBufferLimits, ReaderKeepsAtMost255CharactersInItsDestination) {
  WriteLongValues();
  for (size_t length : kValueLengths) {
    for (size_t len : {size_t{256}, std::min<size_t>(length, 255) - 1, std::min<size_t>(length, 255),
                       std::min<size_t>(length, 255) + 1}) {
      SCOPED_TRACE("value of " + std::to_string(length) + ", len " + std::to_string(len));
      GuardedBuffer dest(len);
      const size_t kept = std::min({length, size_t{255}, len - 1});
      EXPECT_EQ(ReadProfileValue("V", ValueKey(length).c_str(), 0, dest.data(), static_cast<int>(len)),
                static_cast<int>(kept));
      EXPECT_EQ(dest.Text(), Pattern(kept));
      EXPECT_TRUE(dest.GuardsIntact());
      for (size_t i = kept; i < len; ++i) ASSERT_EQ(dest.data()[i], '\0') << i;  // cleared past the text
    }
  }
}

TEST(ValueBufferLimits, ExportCopiesWhatTheCallersSizeHolds) {
  WriteLongValues();
  for (size_t length : kValueLengths) {
    for (size_t size : {length - 1, length, length + 1, length + 2}) {
      SCOPED_TRACE("value of " + std::to_string(length) + ", size " + std::to_string(size));
      GuardedBuffer out(size);
      const size_t kept = std::min(length, size - 1);
      EXPECT_EQ(
          GetTarvoProfileString("V", ValueKey(length).c_str(), "dflt", out.data(), static_cast<int>(size)),
          static_cast<int>(kept));
      EXPECT_EQ(out.Text(), Pattern(kept));
      EXPECT_TRUE(out.GuardsIntact());
    }
  }
}

// The export hands the caller the platform's listing, cut to the caller's 4096 bytes; the library's
// own listing asks again with twice the room while the answer says it was cut, so it holds every name
// whatever the total, also where a total fits one of its sizes exactly (4096, 8192, 16384).
TEST(KeyListingLimits, ExportIsCutToTheCallersSizeTheLibraryListsEveryKey) {
  for (size_t total : {size_t{4093}, size_t{4094}, size_t{4095}, size_t{4096}, size_t{4097}, size_t{4098},
                       size_t{8190}, size_t{8191}, size_t{8192}, size_t{16383}, size_t{20000}}) {
    SCOPED_TRACE("names totalling " + std::to_string(total) + " bytes");
    const std::vector<std::string> names = NamesTotalling(total);
    std::string profile = "[K]\r\n";
    for (const std::string& name : names) profile += name + "=1\r\n";
    WriteProfile(profile + "[After]\r\nx=1\r\n");

    // What a listing of 4096 bytes holds: every name while they and the closing NUL fit with a byte
    // to spare, else the first 4094 characters with the last name cut, and two NULs.
    const bool fits = total + 1 < kKeyListSize;
    std::vector<std::string> exported = names;
    if (!fits) {
      std::string all;
      for (const std::string& name : names) all += name + '\0';
      all.resize(kKeyListSize - 2);
      exported = NamesOf(all.c_str(), all.size());
    }

    GuardedBuffer out(kKeyListSize);
    const int listed = GetTarvoProfileString("K", nullptr, "", out.data(), static_cast<int>(kKeyListSize));
    EXPECT_TRUE(out.GuardsIntact());
    EXPECT_EQ(listed, static_cast<int>(fits ? total : kKeyListSize - 2));
    // Windows ends a cut listing with two NULs; Wine writes only the first and leaves the last byte
    // alone, so the names are read up to that byte.
    EXPECT_EQ(Summary(NamesOf(out.data(), kKeyListSize - 1)), Summary(exported));
    if (!fits) {
      EXPECT_EQ(out.data()[kKeyListSize - 2], '\0');
    }

    StringList list = ListSectionKeys("K");
    std::vector<std::string> listedNames;
    for (int32_t i = 0; i < GetStringListCount(list); ++i)
      listedNames.push_back(StringListItemText(list, i).text());
    FreeStringList(list);
    EXPECT_EQ(listedNames, names);
  }
}

TEST(NamespaceLimits, KeyNamesAreCutTo31CharactersWithTheValueOfTheWholeKey) {
  for (size_t length : {30, 31, 32, 33, 200}) {
    SCOPED_TRACE("key of " + std::to_string(length) + " characters");
    const std::string key = Pattern(length);
    WriteProfile("[Namespace]\r\n" + key + "=value ; note\r\n");
    GuardedBuffer out(100);
    const std::string expect = key.substr(0, std::min<size_t>(length, kNamespaceKeySize - 1)) + "=value";
    EXPECT_EQ(GetNamespaceMap(out.data(), 100), static_cast<int>(expect.size()));
    EXPECT_EQ(out.Text(), expect);
    EXPECT_TRUE(out.GuardsIntact());
  }
}

TEST(NamespaceLimits, MapIsCutTo16379CharactersAndToTheCallersLength) {
  // Pairs "nKKK=" and a value, joined by ';'; the last value sets the map's length exactly.
  auto mapOf = [](size_t length) {
    std::string profile = "[Namespace]\r\n";
    std::string map;
    for (int i = 0; map.size() < length; ++i) {
      std::string key = "n";
      key += std::to_string(1000 + i);
      const size_t head = (map.empty() ? 0 : 1) + key.size() + 1;
      const size_t left = length - map.size();
      // A remainder too short for another pair goes into this value.
      const size_t valueLength = left < head + 208 ? left - head : 200;
      const std::string value = Pattern(valueLength, static_cast<char>('a' + i % 26));
      map += (map.empty() ? "" : ";") + key + "=" + value;
      profile += key + "=" + value + "\r\n";
    }
    WriteProfile(profile);
    return map;
  };
  struct Row {
    size_t mapLength;
    size_t len;
  } rows[] = {
      {16378, 20000}, {16379, 20000}, {16380, 20000}, {16381, 20000}, {40000, 20000},
      {40000, 16379}, {40000, 16380}, {40000, 16381}, {16379, 16379}, {16379, 16380},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("map of " + std::to_string(row.mapLength) + ", len " + std::to_string(row.len));
    const std::string map = mapOf(row.mapLength);
    ASSERT_EQ(map.size(), row.mapLength);
    const size_t kept = std::min({row.mapLength, kNamespaceMapSize - 1, row.len - 1});
    GuardedBuffer out(row.len);
    EXPECT_EQ(GetNamespaceMap(out.data(), static_cast<int>(row.len)), static_cast<int>(kept));
    EXPECT_EQ(out.Text(), map.substr(0, kept));
    EXPECT_TRUE(out.GuardsIntact());
  }
}
