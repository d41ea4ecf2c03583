#pragma once
// Test support: one running copy of the program over a run directory, driven
// by command lines (RegisterDriver.h), as a child process: either the
// executable fa-register-driver, or a child forked from the test that runs
// the same driver without loading the program again.
//
// The child's standard input and output are pipes owned by this object; its
// standard error goes to a file the test names. The destructor kills a child
// still running and reaps it, so no test leaves a process behind.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "testing/MainWindowFixture.h"

extern char** environ;

namespace fa::test {

class DriverProcess {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts the driver executable over runDirectory with the options
  // (--lock-wait MS). started() tells whether it runs.
  DriverProcess(const std::string& driver, const std::string& runDirectory,
                const std::string& errorLog, const std::vector<std::string>& options = {}) {
    int in[2], out[2];
    if (!makePipes(in, out)) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<char*> argv = {const_cast<char*>(driver.c_str()),
                               const_cast<char*>(runDirectory.c_str())};
    for (const std::string& option : options) argv.push_back(const_cast<char*>(option.c_str()));
    argv.push_back(nullptr);
    const bool spawned =
        ::posix_spawn(&m_pid, driver.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    keepTestEnds(in, out);
    if (!spawned) m_pid = -1;
  }

  // Forks a child that runs body with its standard input, output and error
  // on this object's pipes and on errorLog, then ends with body's result,
  // running no exit handler of the test. The test must have made its
  // QApplication and must hold no database connection open: SQLite's locks
  // belong to a process, and a child inheriting an open connection's state
  // would misjudge them.
  DriverProcess(const std::function<int()>& body, const std::string& errorLog) {
    int in[2], out[2];
    if (!makePipes(in, out)) return;
    // What the test has buffered must not be written a second time by the child.
    std::cout.flush();
    std::fflush(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
      const int error = ::open(errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (error < 0 || ::dup2(in[0], STDIN_FILENO) < 0 || ::dup2(out[1], STDOUT_FILENO) < 0 ||
          ::dup2(error, STDERR_FILENO) < 0) {
        ::_exit(127);
      }
      // No exec closes the pipes' other ends here: a child holding its own
      // input's writing end, or another copy's, would never see that input end.
      for (const int end : {in[0], in[1], out[0], out[1], error}) ::close(end);
      for (const int end : testEnds()) ::close(end);
      const int status = body();
      std::cout.flush();
      std::fflush(nullptr);
      ::_exit(status);
    }
    keepTestEnds(in, out);
  }

  ~DriverProcess() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      reap();
    }
    closeEnd(m_input);
    closeEnd(m_output);
  }

  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;

  bool started() const { return m_pid > 0; }
  pid_t pid() const { return m_pid; }

  // Sends one command: its fields joined by tabs, then a newline.
  bool send(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
    line += '\n';
    return ::write(m_input, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  }

  // The next answer line split at its tabs, or none when the child ended or
  // said nothing for `wait`.
  std::optional<std::vector<std::string>> answer(std::chrono::milliseconds wait) {
    const Clock::time_point deadline = Clock::now() + wait;
    while (true) {
      const std::size_t end = m_buffer.find('\n');
      if (end != std::string::npos) {
        const std::string line = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        return split(line);
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left < 0) return std::nullopt;
      pollfd ready{m_output, POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
      char chunk[4096];
      const ssize_t got = ::read(m_output, chunk, sizeof chunk);
      if (got <= 0) return std::nullopt;  // the child closed its output: it ended
      m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
  }

  // Kills the child at once (SIGKILL: no handler, no clean-up) and reaps it.
  void kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    reap();
  }

  // Closes the child's input, which ends its command loop, and waits for it
  // to end; its exit status, or -1.
  int wait() {
    closeEnd(m_input);
    return reap();
  }

 private:
  // The test's ends of the pipes to every running copy, which a forked child
  // closes.
  static std::vector<int>& testEnds() {
    static std::vector<int> ends;
    return ends;
  }

  // Closes the child's ends of the pipes and keeps the test's.
  void keepTestEnds(int in[2], int out[2]) {
    ::close(in[0]);
    ::close(out[1]);
    m_input = in[1];
    m_output = out[0];
    testEnds().push_back(m_input);
    testEnds().push_back(m_output);
  }

  static void closeEnd(int& end) {
    if (end < 0) return;
    std::erase(testEnds(), end);
    ::close(end);
    end = -1;
  }

  // The pipes to the child's input and from its output.
  static bool makePipes(int in[2], int out[2]) {
    // A command sent to a child that was just killed must fail, not end the test.
    ::signal(SIGPIPE, SIG_IGN);
    if (::pipe2(in, O_CLOEXEC) != 0) return false;
    if (::pipe2(out, O_CLOEXEC) == 0) return true;
    closeBoth(in);
    return false;
  }

  static void closeBoth(int fds[2]) {
    ::close(fds[0]);
    ::close(fds[1]);
  }

  static std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    while (true) {
      const std::size_t tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab == std::string::npos ? tab : tab - from));
      if (tab == std::string::npos) return fields;
      from = tab + 1;
    }
  }

  int reap() {
    if (m_pid <= 0) return -1;
    int status = 0;
    const pid_t pid = m_pid;
    m_pid = -1;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t m_pid = -1;
  int m_input = -1;
  int m_output = -1;
  std::string m_buffer;
};

// The add command of an asset bought for 7200 and charged to department 2
// (财务部) from 17 May 2024, in a category of five years.
inline std::vector<std::string> addCommand(const std::string& category, const std::string& name) {
  return {"add", category, "2024年5月17日", "2024年5月17日", name, "2", "7200", "财务部"};
}

// The row of 记录表 that add stores (as DatabaseRows shows it): 7200 × 0.9 ÷
// 5 years ÷ 12 = 108 a month, one month elapsed on the copies' 15 June 2024.
inline std::vector<std::string> addedRow(const std::string& category, const std::string& name) {
  return {sqlText(category), "'20240517'", "'20240517'", sqlText(name), "'2'",
          "'7200'",          "108.0",      "108.0",      "108.0",       "NULL",
          "108.0",           "NULL",       "NULL",       "NULL",        "NULL",
          "7092.0"};
}

}  // namespace fa::test
