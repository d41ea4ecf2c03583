#pragma once
// Test support for full disks: a real, small file system (a tmpfs) mounted on
// a temporary directory, for the tests that fill a disk, and an injected
// writer that fails at a chosen byte. Mounting needs root; CI runs as root.
// Elsewhere mounted() is false and skipReason() says why, for GTEST_SKIP.

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "store/AtomicFile.h"
#include "testing/TestDatabase.h"

namespace fa::test {

// A disk that takes `room` bytes and then answers "No space left on device".
inline AtomicFileOptions diskWithRoomFor(std::size_t room) {
  auto taken = std::make_shared<std::size_t>(0);
  AtomicFileOptions options;
  options.write = [room, taken](int fd, const void* data, std::size_t size) -> ssize_t {
    if (*taken >= room) {
      errno = ENOSPC;
      return -1;
    }
    const std::size_t n = std::min(size, room - *taken);
    *taken += n;
    return ::write(fd, data, n);
  };
  return options;
}

class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes) {
    if (::geteuid() != 0) {
      m_skipReason = "mounting a small tmpfs to fill needs root (CI runs as root)";
      return;
    }
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", m_dir.path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
      m_skipReason = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
      return;
    }
    m_mounted = true;
  }
  ~SmallDisk() {
    if (m_mounted) ::umount2(m_dir.path().c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return m_mounted; }
  const std::string& skipReason() const { return m_skipReason; }
  std::string file(const std::string& name) const { return m_dir.file(name); }
  const std::filesystem::path& path() const { return m_dir.path(); }

  std::size_t freeBytes() const {
    struct statvfs info {};
    ::statvfs(m_dir.path().c_str(), &info);
    return static_cast<std::size_t>(info.f_bavail) * info.f_frsize;
  }
  // Takes all but about `leave` bytes of the free space with a filler file.
  void fillLeaving(std::size_t leave) {
    const std::size_t free = freeBytes();
    if (free <= leave) return;
    std::ofstream filler(file("filler-" + std::to_string(m_fillers++)), std::ios::binary);
    const std::string block(4096, '\0');
    for (std::size_t left = free - leave; left > 0;) {
      const std::size_t n = std::min(left, block.size());
      filler.write(block.data(), static_cast<std::streamsize>(n));
      left -= n;
    }
  }

 private:
  TempDir m_dir;
  bool m_mounted = false;
  int m_fillers = 0;
  std::string m_skipReason;
};

}  // namespace fa::test
