// qlogin check [FILE...]: the profile check over one file or many (profiles gathered from many
// machines), each problem with its file, line and section, as text or JSON.
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/profile_check.h"
#include "cli/profile_file.h"
#include "cli/profile_text_file.h"
#include "platform/platform.h"
#include "profile/profile_path.h"

namespace {

using json = nlohmann::ordered_json;

void CheckParsedProfile(const std::string& path, const platform::provider::ParsedProfile& profile,
                        FileCheck* check) {
  std::vector<CheckProblem>* problems = &check->problems;
  if (profile.encoding == platform::ProfileEncoding::kUtf16Be) {
    problems->push_back(
        {1, "", "",
         "the file is UTF-16 big-endian: the library on Linux finds no keys in it, and Windows "
         "reads its bytes as 8-bit text; save it as UTF-16LE or 8-bit text",
         ""});
    return;
  }
  if (!profile.rewritable) {
    problems->push_back(
        {1, "", "",
         "the file's UTF-16 has units that stand for no character (or an odd last byte): the "
         "library reads it but never rewrites it (a chosen server is not remembered, a one-shot "
         "key never deleted); save it again as UTF-16LE or 8-bit text",
         ""});
  }
  CheckProfileLines(profile, problems);
  CheckProfileSettings(profile, problems);
  CheckProfileAccess(path, profile, problems, &check->notes);
  std::stable_sort(problems->begin(), problems->end(),
                   [](const CheckProblem& a, const CheckProblem& b) { return a.line < b.line; });
}

}  // namespace

std::string NamedPath(const std::string& path) {
  const bool inFolder =
      path.find('/') != std::string::npos || path.find(platform::kPathSeparator) != std::string::npos;
  return inFolder ? path : std::string(".") + platform::kPathSeparator + path;
}

FileCheck CheckProfileFile(const std::string& path) {
  FileCheck check{path, platform::ProfileEncoding::kBytes, {}, {}};
  const std::string named = NamedPath(path);
  ProfileFileOverride useFile(named.c_str());
  if (!useFile.Fits()) {
    check.problems.push_back({0, "", "", "the path is too long for a profile file", ""});
    return check;
  }
  platform::ProfileOutcome why;
  const std::shared_ptr<const platform::provider::ParsedProfile> profile = LoadProfileText(named, &why);
  if (profile == nullptr) {
    check.problems.push_back({0, "", "", "cannot be read: " + platform::DescribeProfileOutcome(why), ""});
    return check;
  }
  check.encoding = profile->encoding;
  const platform::ProfileSnapshot snapshot;  // the library's readers see the state that was parsed
  CheckParsedProfile(path, *profile, &check);
  return check;
}

namespace {

json OrNull(const std::string& text) { return text.empty() ? json() : json(text); }

}  // namespace

void to_json(json& doc, const CheckProblem& p) {
  doc = {{"line", p.line > 0 ? json(p.line) : json()},
         {"section", OrNull(p.section)},
         {"key", OrNull(p.key)},
         {"message", p.message},
         {"fix", OrNull(p.fix)}};
}

namespace {

const char* EncodingName(platform::ProfileEncoding encoding) {
  switch (encoding) {
    case platform::ProfileEncoding::kUtf16Le:
      return "UTF-16LE";
    case platform::ProfileEncoding::kUtf16Be:
      return "UTF-16BE";
    case platform::ProfileEncoding::kBytes:
      break;
  }
  return "8-bit";
}

// The checks of every file named, in order.
struct CheckReport {
  std::vector<FileCheck> files;

  size_t Total() const {
    size_t total = 0;
    for (const FileCheck& file : files) total += file.problems.size();
    return total;
  }
};

void to_json(json& doc, const CheckReport& report) {
  json files = json::array();
  for (const FileCheck& file : report.files) {
    files.push_back({{"file", file.file},
                     {"encoding", EncodingName(file.encoding)},
                     {"problems", file.problems},
                     {"notes", file.notes}});
  }
  doc = {{"files", files}, {"problems", report.Total()}};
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

// Each problem on a line of its own, then each note, then the count for the file, and its encoding when
// it is UTF-16 (which the library reads as text).
void PrintText(const CheckReport& report) {
  for (const FileCheck& file : report.files) {
    for (const CheckProblem& p : file.problems) PrintProblem(file.file, p);
    for (const std::string& note : file.notes) std::cout << Shown(file.file + ": note: " + note) << '\n';
    const size_t count = file.problems.size();
    if (count == 0) {
      std::cout << "no problems found in " << Shown(file.file);
    } else {
      std::cout << count << (count == 1 ? " problem" : " problems") << " in " << Shown(file.file);
    }
    if (file.encoding != platform::ProfileEncoding::kBytes)
      std::cout << " (a " << EncodingName(file.encoding) << " file)";
    std::cout << '\n';
  }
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
    if (files->empty()) files->push_back(RequireProfilePath());
    CheckReport report;
    for (const std::string& file : *files) report.files.push_back(CheckProfileFile(file));
    PrintReport(report, *asJson);
    if (report.Total() > 0) Finish(kExitFailure);
  });
}
