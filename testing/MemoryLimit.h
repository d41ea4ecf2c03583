#pragma once
// Test support for memory bounds: runs a piece of work in a child process
// whose address space may grow by no more than a given amount, so that a
// reader that makes a small file cost gigabytes fails the test (its
// allocation fails and the child dies) instead of the machine. No timing:
// the bound is on memory only.
//
// Address sanitizers reserve terabytes of address space up front, where the
// bound means nothing: skipReason() says so, for GTEST_SKIP.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <string>

namespace fa::test {

inline const char* memoryLimitSkipReason() {
#if defined(__SANITIZE_ADDRESS__)
  return "an address sanitizer reserves the address space a memory bound limits";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return "an address sanitizer reserves the address space a memory bound limits";
#endif
#endif
  return nullptr;
}

// True when `work` returns true in a child whose address space may grow by
// `megabytes` beyond what it has on starting.
inline bool runsWithin(std::size_t megabytes, const std::function<bool()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
    const rlimit limit{now + (static_cast<rlim_t>(megabytes) << 20),
                       now + (static_cast<rlim_t>(megabytes) << 20)};
    ::setrlimit(RLIMIT_AS, &limit);
    bool done = false;
    try {
      done = work();
    } catch (...) {
      done = false;
    }
    ::_exit(done ? 0 : 1);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace fa::test
