#pragma once
// Starting a program from a benchmark and measuring it: its wall time, its
// processor time and its peak memory, each run from the same small process.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace fa {

struct ChildRun {
  double seconds = 0;
  double cpuSeconds = 0;
  double peakMegabytes = 0;
  int ok = 0;
};

// Starts programs on behalf of the benchmarks from a small process forked
// before anything large is allocated. Linux carries a process's peak memory
// across exec, so a program started straight from this (by then large)
// process would report this process's peak as its own.
class Launcher {
 public:
  static Launcher& instance() {
    static Launcher launcher;
    return launcher;
  }

  // Runs a program with its standard output sent to /dev/null.
  ChildRun run(const std::vector<std::string>& args) {
    ChildRun result;
    std::string request;
    const auto put = [&](std::uint32_t n) { request.append(reinterpret_cast<char*>(&n), 4); };
    put(static_cast<std::uint32_t>(args.size()));
    for (const std::string& a : args) {
      put(static_cast<std::uint32_t>(a.size()));
      request += a;
    }
    if (!writeAll(m_requests, request.data(), request.size()) ||
        !readAll(m_replies, &result, sizeof result)) {
      result.ok = 0;
    }
    return result;
  }

 private:
  Launcher() {
    int requests[2], replies[2];
    if (pipe(requests) != 0 || pipe(replies) != 0) std::abort();
    if (fork() == 0) {
      close(requests[1]);
      close(replies[0]);
      serve(requests[0], replies[1]);
      _exit(0);
    }
    close(requests[0]);
    close(replies[1]);
    m_requests = requests[1];
    m_replies = replies[0];
  }

  static bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
      const ssize_t n = write(fd, p, size);
      if (n <= 0) return false;
      p += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }
  static bool readAll(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
      const ssize_t n = read(fd, p, size);
      if (n <= 0) return false;
      p += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  [[noreturn]] static void serve(int requests, int replies) {
    for (;;) {
      std::uint32_t count = 0;
      if (!readAll(requests, &count, 4)) _exit(0);
      std::vector<std::string> args(count);
      for (std::string& a : args) {
        std::uint32_t size = 0;
        if (!readAll(requests, &size, 4)) _exit(0);
        a.resize(size);
        if (size > 0 && !readAll(requests, a.data(), size)) _exit(0);
      }
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      ChildRun run;
      const auto start = std::chrono::steady_clock::now();
      pid_t pid = 0;
      if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        struct rusage usage {};
        if (wait4(pid, &status, 0, &usage) == pid) {
          run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
          run.peakMegabytes = usage.ru_maxrss / 1024.0;
          run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
                           usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
        }
      }
      run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      posix_spawn_file_actions_destroy(&actions);
      if (!writeAll(replies, &run, sizeof run)) _exit(0);
    }
  }

  int m_requests = -1;
  int m_replies = -1;
};

}  // namespace fa
