#pragma once
// Test support: workbooks handed to LibreOffice (headless) to see what a
// spreadsheet program makes of them. The tests that use it skip when
// soffice is not installed. LibreOffice is started directly, never through a
// shell, so a path is passed as it is.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace fa::test {

// Whether soffice is on the PATH.
inline bool haveLibreOffice() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path == nullptr ? "" : path;
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(0, colon)) / "soffice";
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return false;
}

// Converts `file` with LibreOffice into `format` (what follows --convert-to,
// e.g. "pdf" or "csv:Text - txt - csv (StarCalc):44,34,76,1") into the folder
// converted/ of `dir`, with a LibreOffice profile of its own there so that
// tests running side by side do not share one. inFilter, when given, says how
// to read the file (--infilter). The converted file, named as `file` with
// `extension` (".pdf"), or "" when the conversion failed.
// A LibreOffice profile at `profile` that records a last-run version above
// any installed one. LibreOffice runs its graphics self-tests (about four
// seconds) on every start that follows an upgrade, and a headless conversion
// ends before it records the version it ran, so without this every
// conversion would pay for them again.
inline void prepareLibreOfficeProfile(const std::filesystem::path& profile) {
  const std::filesystem::path settings = profile / "user" / "registrymodifications.xcu";
  if (std::filesystem::exists(settings)) return;
  std::filesystem::create_directories(settings.parent_path());
  std::ofstream(settings)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
         "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
         "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
         "oor:op=\"fuse\"><value>99</value></prop></item>\n"
         "</oor:items>\n";
}

inline std::string convertWithLibreOffice(const std::string& file, const std::string& format,
                                          const std::string& extension,
                                          const std::filesystem::path& dir,
                                          const std::string& inFilter = "") {
  const std::filesystem::path out = dir / "converted";
  const std::filesystem::path profile = dir / "lo-profile";
  prepareLibreOfficeProfile(profile);
  std::vector<std::string> args = {"soffice", "-env:UserInstallation=file://" + profile.string(),
                                   "--headless"};
  if (!inFilter.empty()) args.push_back("--infilter=" + inFilter);
  for (const std::string& arg :
       {std::string("--convert-to"), format, std::string("--outdir"), out.string(), file}) {
    args.push_back(arg);
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "soffice", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return {};
  }
  const std::filesystem::path converted =
      out / std::filesystem::path(file).filename().replace_extension(extension);
  return std::filesystem::exists(converted) ? converted.string() : std::string();
}

}  // namespace fa::test
