#pragma once
// Runs a program as a child and kills it (SIGKILL) after a while: how the
// tests show that a write killed at any moment leaves the file whole.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fa::test {

using Micros = std::chrono::microseconds;

// Runs args[0] with args, its output thrown away, and kills it after
// `delay` (or lets it end without one); how long it ran, -1 when it could
// not be started.
inline Micros runKilledAfter(std::vector<std::string> args, std::optional<Micros> delay) {
  using Clock = std::chrono::steady_clock;
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const Clock::time_point start = Clock::now();
  const bool spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!spawned) return Micros(-1);
  if (delay) {
    std::this_thread::sleep_for(*delay);
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return std::chrono::duration_cast<Micros>(Clock::now() - start);
}

}  // namespace fa::test
