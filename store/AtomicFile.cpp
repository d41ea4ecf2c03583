/*
 * Carries a replacement through open(), append() and commit(), in that order, sharing the
 * descriptor, the temporary path, the byte count and the device and inode numbers. m_fd says
 * whether bytes can still be written and m_temporary whether there is a name to unlink, so
 * discard() can undo any stage from those two alone. Once the temporary file exists, each failure
 * ends in discard(), and a successful rename clears m_temporary so that the destructor removes
 * nothing.
 */
#include "store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fa {

namespace {

std::string cannotWrite(const std::string& path, const std::string& reason) {
  return "无法写入 " + path + "：" + reason;
}

std::string errnoText(int error) { return std::strerror(error); }

// A new file's usual permissions (mkstemp makes the temporary file private).
mode_t newFileMode() {
  // The umask can only be read by setting it, so it is put back at once. A umask of 022 gives
  // 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Flushes the directory entry that the rename changed; the fsync of the file covers only its
// contents.
void syncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename has happened either way
  ::close(fd);
}

std::string directoryOf(const std::string& path) {
  // A bare name such as "a.pdf" has an empty parent and means the current directory.
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

Status checkReplaceable(const std::string& path) {
  struct stat info {};
  // lstat, so that a dangling link is seen as a link and not taken for an absent target.
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return Status::success();
    return Status::failure(cannotWrite(path, errnoText(errno)));
  }
  if (!S_ISREG(info.st_mode)) {
    return Status::failure(cannotWrite(path, "不是普通文件"));
  }
  return Status::success();
}

AtomicFile::AtomicFile(std::string target, AtomicFileOptions options)
    : m_target(std::move(target)), m_options(std::move(options)) {
  if (!m_options.write)
    m_options.write = [](int fd, const void* data, std::size_t size) {
      return ::write(fd, data, size);
    };
}

AtomicFile::~AtomicFile() { discard(); }

// Resetting both fields makes a second call, such as the destructor's after fail(), do nothing.
void AtomicFile::discard() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
  m_temporary.clear();
}

Status AtomicFile::fail(const std::string& reason) {
  discard();
  return Status::failure(cannotWrite(m_target, reason));
}

Status AtomicFile::open() {
  if (Status replaceable = checkReplaceable(m_target); !replaceable.ok()) return replaceable;
  const std::string name = std::filesystem::path(m_target).filename().string();
  // The same directory keeps the rename within one filesystem. mkostemp overwrites the X's in
  // place, so pattern afterwards holds the real name.
  std::string pattern = directoryOf(m_target) + "/." + name + ".XXXXXX";
  m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (m_fd < 0) return fail(errnoText(errno));
  m_temporary = pattern;
  m_written = 0;
  struct stat made {};
  if (::fstat(m_fd, &made) != 0) return fail(errnoText(errno));
  m_device = made.st_dev;
  m_inode = made.st_ino;
  return Status::success();
}

Status AtomicFile::append(std::string_view bytes) {
  if (m_fd < 0) return Status::failure(cannotWrite(m_target, "the file is not open"));
  while (!bytes.empty()) {
    const ssize_t n = m_options.write(m_fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as a failure, or the loop would never end. A short write just goes round again:
    // 4 of 10 bytes taken leaves 6.
    if (n <= 0) return fail(n < 0 ? errnoText(errno) : "nothing could be written");
    bytes.remove_prefix(static_cast<std::size_t>(n));
    m_written += static_cast<std::size_t>(n);
  }
  return Status::success();
}

Status AtomicFile::commit(const VerifyFile& verify) {
  if (m_fd < 0) return Status::failure(cannotWrite(m_target, "the file is not open"));
  // fsync reports what the disk refused while writing back (a full disk, an
  // I/O error); only then do the size and the contents mean anything.
  if (::fsync(m_fd) != 0) return fail(errnoText(errno));
  struct stat info {};
  if (::fstat(m_fd, &info) != 0) return fail(errnoText(errno));
  const auto size = static_cast<std::size_t>(info.st_size);
  if (size != m_written) {
    return fail("磁盘上的文件只有 " + std::to_string(size) + " 字节，应为 " +
                std::to_string(m_written) + " 字节");
  }
  struct stat old {};
  // 07777 drops the file type bits from st_mode.
  const mode_t mode = m_options.mode                        ? (*m_options.mode & 07777)
                      : ::stat(m_target.c_str(), &old) == 0 ? (old.st_mode & 07777)
                                                            : newFileMode();
  if (::fchmod(m_fd, mode) != 0) return fail(errnoText(errno));
  const int fd = m_fd;
  // Cleared before the close, so that fail() cannot close the same number a second time.
  m_fd = -1;
  if (::close(fd) != 0) return fail(errnoText(errno));
  if (verify) {
    if (Status checked = verify(m_temporary); !checked.ok()) return fail(checked.error);
  }
  // The name must still lead to the file written: whatever took its place
  // (a link to a file elsewhere, say) is neither renamed nor followed.
  struct stat named {};
  if (::lstat(m_temporary.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
      named.st_dev != m_device || named.st_ino != m_inode) {
    const std::string temporary = m_temporary;
    m_temporary.clear();  // not ours any more: left where it is
    return fail("其临时文件 " + temporary + " 已被另一个程序替换");
  }
  // Again: something other than a regular file may have appeared there since.
  if (Status replaceable = checkReplaceable(m_target); !replaceable.ok()) {
    // Not fail(): the message already names the target and would get its prefix twice.
    discard();
    return replaceable;
  }
  if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) return fail(errnoText(errno));
  m_temporary.clear();
  syncDirectory(directoryOf(m_target));
  return Status::success();
}

Status writeFileAtomically(const std::string& path, std::string_view bytes,
                           AtomicFileOptions options) {
  // An early return below destroys file, which removes the temporary file.
  AtomicFile file(path, std::move(options));
  if (Status opened = file.open(); !opened.ok()) return opened;
  if (Status written = file.append(bytes); !written.ok()) return written;
  return file.commit();
}

}  // namespace fa
