// A profile writer run as another user by the shared-folder tests (through setpriv): one provider call,
// then the outcome's cause number and text on standard output. Exit 0 when the call went through.
//   profile_writer set FILE SECTION KEY VALUE | unset FILE SECTION KEY | move FILE SECTION KEY VALUE
//   profile_writer rename FILE SECTION KEY NEW_KEY
//   profile_writer get FILE SECTION KEY        (prints the value on a second line)
//   profile_writer probe FILE                  (what a write would meet)
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/posix/provider/profile_outcome.h"

namespace {

int Report(bool done, const platform::ProfileOutcome& outcome) {
  std::printf("%d %s\n", static_cast<int>(outcome.cause), platform::DescribeProfileOutcome(outcome).c_str());
  return done ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if ((command == "set" || command == "move" || command == "rename") && argc == 6) {
    bool done = false;
    if (command == "set") {
      done = platform::WritePrivateProfileStringA(argv[3], argv[4], argv[5], argv[2]);
    } else if (command == "move") {
      done = platform::MoveProfileKeyLast(argv[3], argv[4], argv[5], argv[2]);
    } else {
      done = platform::RenameProfileKey(argv[3], argv[4], argv[5], argv[2]);
    }
    return Report(done, platform::LastProfileWriteOutcome());
  }
  if (command == "unset" && argc == 5) {
    const bool done = platform::WritePrivateProfileStringA(argv[3], argv[4], nullptr, argv[2]);
    return Report(done, platform::LastProfileWriteOutcome());
  }
  if (command == "get" && argc == 5) {
    char value[256] = "";
    platform::GetPrivateProfileStringA(argv[3], argv[4], "", value, sizeof value, argv[2]);
    const platform::ProfileOutcome read = platform::LastProfileReadOutcome();
    const int code = Report(!read.Failed(), read);
    std::printf("%s\n", value);
    return code;
  }
  if (command == "probe" && argc == 3) {
    const platform::ProfileOutcome probe = platform::ProbeProfileWrite(argv[2]);
    return Report(!probe.Failed(), probe);
  }
  std::fprintf(stderr,
               "usage: profile_writer set|unset|move|rename|get FILE SECTION KEY [VALUE] | probe FILE\n");
  return 2;
}
