#pragma once
// Test support: runs fixed-assets-cli and collects what it said.

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "testing/TestDatabase.h"
#include "testing/TestRegister.h"

namespace fa::test {

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the tool with the arguments (already quoted for the shell); its
// output files go to `scratch`, which must not be a folder under test.
inline CliRun runCli(const std::string& cli, const std::string& arguments,
                     const std::string& scratch) {
  const std::string out = scratch + "/stdout", err = scratch + "/stderr";
  const int status =
      std::system((cli + " " + arguments + " >'" + out + "' 2>'" + err + "'").c_str());
  CliRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = readFile(out);
  run.err = readFile(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

// Runs the tool as runCli does, but with its standard error on a terminal (a
// pseudo-terminal that this reads), as at a console; err is what the
// terminal showed.
inline CliRun runCliOnTerminal(const std::string& cli, const std::string& arguments,
                               const std::string& scratch) {
  CliRun run;
  int terminal = -1, console = -1;
  if (::openpty(&terminal, &console, nullptr, nullptr, nullptr) != 0) return run;
  const std::string out = scratch + "/stdout";
  const std::string command = cli + " " + arguments + " >'" + out + "'";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(console, STDERR_FILENO);
    ::close(terminal);
    ::close(console);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(console);
  char chunk[4096];
  ssize_t got = 0;
  // The read fails (EIO) once the tool has ended and closed the terminal.
  while ((got = ::read(terminal, chunk, sizeof chunk)) > 0) run.err.append(chunk, got);
  ::close(terminal);
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  run.out = readFile(out);
  std::filesystem::remove(out);
  return run;
}

inline std::set<std::string> filesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename());
  return names;
}

// The lines of a TSV text the tool printed, each split at its tabs.
inline std::vector<std::vector<std::string>> tsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::size_t from = 0;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1) {
      cells.push_back(line.substr(from, tab - from));
    }
    cells.push_back(line.substr(from));
    rows.push_back(std::move(cells));
  }
  return rows;
}

inline std::string shellQuoted(const std::string& text) { return "'" + text + "'"; }

// A register in a temporary folder, an empty folder for the command's output
// and one for what the command says.
class CliTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(createRegister(m_db, m_register));
    std::filesystem::create_directory(m_out);
    std::filesystem::create_directory(m_scratch);
  }

  CliRun run(const std::string& arguments) const {
    return runCli(FA_CLI_PATH, arguments, m_scratch.string());
  }

  // Exit status 2, one line on standard error that says `says`, nothing written.
  void expectRefused(const std::string& arguments, const std::string& says) const {
    const CliRun refused = run(arguments);
    EXPECT_EQ(2, refused.status) << arguments;
    EXPECT_EQ(1, std::count(refused.err.begin(), refused.err.end(), '\n')) << refused.err;
    EXPECT_NE(std::string::npos, refused.err.find(says)) << refused.err;
    EXPECT_TRUE(filesIn(m_out).empty()) << arguments;
  }

  TempDir m_dir;
  std::string m_db = m_dir.file("test.sdb");
  SqliteDB m_register;
  std::filesystem::path m_out = m_dir.path() / "out";
  std::filesystem::path m_scratch = m_dir.path() / "scratch";
};

}  // namespace fa::test
