// GetPrivateProfileStringA and GetPrivateProfileIntA on Linux, with Windows' results for values,
// name lists, defaults and small buffers.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/text_copy.h"
#include "platform/platform.h"
#include "platform/posix/provider/profile_number.h"
#include "platform/posix/provider/profile_outcome.h"
#include "platform/posix/provider/profile_source.h"
#include "platform/profile_default.h"
#include "platform/profile_text/profile_query.h"

namespace platform {
namespace {

using provider::ParsedProfile;

// The file's parse, or null; either way this thread's last outcome says how the read went.
std::shared_ptr<const ParsedProfile> LoadNamed(const char* file) {
  provider::ProfilePath path;
  if (!provider::ResolveProfilePath(file, &path)) {
    provider::RecordRead(provider::FailedWith(ProfileCause::kNoFileName));
    return nullptr;
  }
  ProfileOutcome why;
  std::shared_ptr<const ParsedProfile> profile = provider::LoadProfile(path, &why);
  // A UTF-16BE file is read as empty: the read answers, but a person is told why it holds nothing.
  if (profile != nullptr && profile->encoding == ProfileEncoding::kUtf16Be)
    why = provider::FailedWith(ProfileCause::kUtf16Unreadable);
  provider::RecordRead(why);
  return profile;
}

// Writes a NUL-separated name list into out as Windows does: the names, each with its NUL, and one NUL
// more; the result counts all but the final NUL. When the list and its final NUL do not fit with a byte
// to spare, the first size - 2 characters are kept, two NULs end the buffer, and the result is size - 2
// (an exact fit reads as overflow too, so callers grow the buffer while the result is size - 2).
class ListWriter {
 public:
  ListWriter(char* out, uint32_t size) : out_(out), size_(size), limit_(size >= 2 ? size - 2 : 0) {}

  void Add(std::string_view name) {
    if (total_ < limit_) {
      const size_t room = static_cast<size_t>(limit_ - total_);
      std::memcpy(out_ + total_, name.data(), std::min(room, name.size()));
      if (name.size() < room) out_[total_ + name.size()] = '\0';
    }
    total_ += name.size() + 1;
  }

  uint32_t Finish() {
    if (total_ == 0) {
      out_[0] = '\0';
      return 0;
    }
    if (size_ < 3) {  // no room for a single character and two NULs
      out_[0] = '\0';
      if (size_ == 2) out_[1] = '\0';
      return 0;
    }
    if (total_ + 1 < size_) {
      out_[total_] = '\0';
      return static_cast<uint32_t>(total_);
    }
    out_[size_ - 2] = '\0';
    out_[size_ - 1] = '\0';
    return size_ - 2;
  }

 private:
  char* out_;
  uint32_t size_;
  uint32_t limit_;
  uint64_t total_ = 0;
};

// The value's text when the key is there, quotes stripped; found is false when it is not.
std::string_view FindValue(const ParsedProfile* profile, const char* section, const char* key, bool* found) {
  *found = false;
  if (profile == nullptr) return {};
  const provider::SectionSpan* span = provider::FindSection(*profile, section);
  if (span == nullptr) return {};
  int64_t line = provider::FindKeyLine(*profile, *span, key);
  if (line < 0) return {};
  *found = true;
  return provider::StripQuotes(profile->Value(profile->lines[static_cast<size_t>(line)]));
}

}  // namespace

uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* def, char* out,
                                  uint32_t size, const char* file) {
  if (out == nullptr || size == 0) return 0;
  std::shared_ptr<const ParsedProfile> profile = LoadNamed(file);
  if (section == nullptr || key == nullptr) {
    ListWriter list(out, size);
    if (profile != nullptr) {
      auto add = [&list](std::string_view name) { list.Add(name); };
      if (section == nullptr) {
        provider::ForEachSectionName(*profile, add);
      } else if (const provider::SectionSpan* span = provider::FindSection(*profile, section)) {
        provider::ForEachKeyName(*profile, *span, add);
      }
    }
    return list.Finish();
  }
  bool found = false;
  std::string_view value = FindValue(profile.get(), section, key, &found);
  if (!found) value = ProfileDefaultText(def);
  return static_cast<uint32_t>(CopyTextN(out, size, value.data(), value.size()));
}

ProfileEncoding GetProfileEncoding(const char* file) {
  std::shared_ptr<const ParsedProfile> profile = LoadNamed(file);
  return profile != nullptr ? profile->encoding : ProfileEncoding::kBytes;
}

uint32_t GetPrivateProfileIntA(const char* section, const char* key, int32_t def, const char* file) {
  std::shared_ptr<const ParsedProfile> profile = LoadNamed(file);
  std::string_view text;
  bool found = false;
  if (section == nullptr || key == nullptr) {
    // As on Windows, the name list stands in for the value: its first name is parsed.
    if (profile != nullptr) {
      auto first = [&](std::string_view name) {
        if (!found) text = name;
        found = true;
      };
      if (section == nullptr) {
        provider::ForEachSectionName(*profile, first);
      } else if (const provider::SectionSpan* span = provider::FindSection(*profile, section)) {
        provider::ForEachKeyName(*profile, *span, first);
      }
    }
  } else {
    text = FindValue(profile.get(), section, key, &found);
  }
  // An absent key and an empty value both read as no characters, which gives the default.
  if (!found || text.empty()) return static_cast<uint32_t>(def);
  return provider::ParseProfileInteger(text);
}

}  // namespace platform
