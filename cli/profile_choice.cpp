// --profile points the library's profile path at the named file for the rest of the run, through the
// same override the profile check uses to read other files with the library's own readers.
#include "cli/profile_choice.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "cli/exit_status.h"
#include "profile/profile_limits.h"
#include "profile/profile_path.h"

namespace {

std::string g_chosen;
std::unique_ptr<ProfileFileOverride> g_override;

}  // namespace

void AddProfileOption(CLI::App& app) {
  app.add_option("--profile", g_chosen,
                 "the profile file to use (a file, not a folder) instead of the one KORVAINI or the default "
                 "folder gives; before or after the command")
      ->type_name("FILE")
      ->trigger_on_parse()
      ->check([](const std::string& file) -> std::string {
        if (file.empty()) return "--profile needs a file name";
        if (file.size() >= kPathSize) {
          return "--profile names a path longer than the " + std::to_string(kPathSize - 1) +
                 " characters a profile path holds";
        }
        return "";
      })
      ->each([](const std::string& file) {
        // Made absolute: the profile services take a bare name as one in the default folder, as
        // Windows' do, while the admin means the file here.
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(file, error);
        g_chosen = error ? file : absolute.lexically_normal().string();
        g_override.reset();
        g_override = std::make_unique<ProfileFileOverride>(g_chosen.c_str());
      });
}

const std::string& ChosenProfile() { return g_chosen; }
