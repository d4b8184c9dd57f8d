// qlogin check [FILE...]: the profile check over one file or many (profiles gathered from many
// machines), each problem with its file, line and section, as text or JSON.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/profile_check.h"
#include "platform/platform.h"
#include "platform/posix/provider/profile_source.h"
#include "profile/profile_path.h"

namespace {

using json = nlohmann::ordered_json;

// A name without a folder would be looked for in the default folder: it means the current one here.
std::string NamedPath(const std::string& path) {
  return path.find('/') == std::string::npos ? "./" + path : path;
}

}  // namespace

std::vector<CheckProblem> CheckProfileFile(const std::string& path) {
  const std::string named = NamedPath(path);
  ProfileFileOverride useFile(named.c_str());
  if (!useFile.Fits()) return {{0, "", "", "the path is too long for a profile file", ""}};
  platform::provider::ProfilePath where;
  std::shared_ptr<const platform::provider::ParsedProfile> profile;
  platform::ProfileOutcome why{platform::ProfileCause::kNoFileName};
  if (platform::provider::ResolveProfilePath(named.c_str(), &where))
    profile = platform::provider::LoadProfile(where, &why);
  if (profile == nullptr)
    return {{0, "", "", "cannot be read: " + platform::DescribeProfileOutcome(why), ""}};
  if (profile->encoding == platform::ProfileEncoding::kUtf16Be) {
    return {{1, "", "",
             "the file is UTF-16 big-endian: the library on Linux finds no keys in it, and Windows reads "
             "its bytes as 8-bit text; save it as UTF-16LE or 8-bit text",
             ""}};
  }
  std::vector<CheckProblem> problems;
  if (!profile->rewritable) {
    problems.push_back(
        {1, "", "",
         "the file's UTF-16 has units that stand for no character (or an odd last byte): the "
         "library reads it but never rewrites it (a chosen server is not remembered, a one-shot "
         "key never deleted); save it again as UTF-16LE or 8-bit text",
         ""});
  }
  CheckProfileLines(*profile, &problems);
  CheckProfileSettings(*profile, &problems);
  CheckProfileAccess(path, *profile, &problems);
  std::stable_sort(problems.begin(), problems.end(),
                   [](const CheckProblem& a, const CheckProblem& b) { return a.line < b.line; });
  return problems;
}

namespace {

json OrNull(const std::string& text) { return text.empty() ? json() : json(text); }

// The file's encoding as the check names it; "8-bit" also for a file that cannot be read.
const char* EncodingName(const std::string& file) {
  switch (platform::GetProfileEncoding(NamedPath(file).c_str())) {
    case platform::ProfileEncoding::kUtf16Le:
      return "UTF-16LE";
    case platform::ProfileEncoding::kUtf16Be:
      return "UTF-16BE";
    case platform::ProfileEncoding::kBytes:
      break;
  }
  return "8-bit";
}

void PrintProblem(const std::string& file, const CheckProblem& p) {
  std::string text = file + ":";
  if (p.line > 0) text += std::to_string(p.line) + ":";
  text += " ";
  if (!p.section.empty()) text += "[" + p.section + "] ";
  if (!p.key.empty()) text += p.key + ": ";
  text += p.message;
  if (!p.fix.empty()) text += "; fix: " + p.fix;
  std::cout << Shown(text) << '\n';
}

// The count of problems in file, and its encoding when it is UTF-16 (which the library reads as text).
void PrintSummary(const std::string& file, size_t count, const std::string& encoding) {
  if (count == 0) {
    std::cout << "no problems found in " << Shown(file);
  } else {
    std::cout << count << (count == 1 ? " problem" : " problems") << " in " << Shown(file);
  }
  std::cout << (encoding == "8-bit" ? "" : " (a " + encoding + " file)") << '\n';
}

}  // namespace

void RegisterCheckCommand(CLI::App& app) {
  auto files = std::make_shared<std::vector<std::string>>();
  auto asJson = std::make_shared<bool>(false);
  CLI::App* cmd = app.add_subcommand(
      "check",
      "Check profile files (default: the one in use) for problems, with file, line and section; exit 1 "
      "when any has one");
  cmd->add_option("FILE", *files, "profile files to check instead of the one in use");
  AddJsonFlag(cmd, asJson.get());
  cmd->callback([files, asJson] {
    if (files->empty()) {
      const char* path = GetProfilePath();
      if (path[0] == '\0') Fail("no profile file: KORVAINI names a folder too long for a profile path");
      files->emplace_back(path);
    }
    size_t total = 0;
    json reports = json::array();
    for (const std::string& file : *files) {
      const std::vector<CheckProblem> problems = CheckProfileFile(file);
      const std::string encoding = EncodingName(file);
      total += problems.size();
      if (*asJson) {
        json list = json::array();
        for (const CheckProblem& p : problems) {
          list.push_back({{"line", p.line > 0 ? json(p.line) : json()},
                          {"section", OrNull(p.section)},
                          {"key", OrNull(p.key)},
                          {"message", p.message},
                          {"fix", OrNull(p.fix)}});
        }
        reports.push_back({{"file", file}, {"encoding", encoding}, {"problems", list}});
        continue;
      }
      for (const CheckProblem& p : problems) PrintProblem(file, p);
      PrintSummary(file, problems.size(), encoding);
    }
    if (*asJson) PrintJson({{"files", reports}, {"problems", total}});
    if (total > 0) Finish(kExitFailure);
  });
}
