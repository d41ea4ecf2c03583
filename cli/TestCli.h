#pragma once
// Test support: runs fixed-assets-cli and collects what it said.

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "store/TestDatabase.h"

namespace fa::test {

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the tool with the arguments (already quoted for the shell); its
// output files go to `scratch`, which must not be a folder under test.
inline CliRun runCli(const std::string& cli, const std::string& arguments, const std::string& scratch) {
  const std::string out = scratch + "/stdout", err = scratch + "/stderr";
  const int status = std::system((cli + " " + arguments + " >'" + out + "' 2>'" + err + "'").c_str());
  CliRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = readFile(out);
  run.err = readFile(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

inline std::set<std::string> filesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

inline std::string shellQuoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace fa::test
