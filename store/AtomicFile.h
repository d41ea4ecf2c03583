#pragma once
// Replacing a whole file so that readers only ever see the old or the new
// contents: the bytes go to a temporary file beside the target, which is
// flushed to the disk, checked, and then renamed over the target.
//
// Every file the program replaces (the backup, workbooks, the logo file,
// PDFs, the built template) goes through here, because the checks are the
// point: a write that the disk refused must never be reported as success.
// (Qt's QSaveFile on Debian 12 commits a file whose last buffered write
// failed with "No space left on device"; this helper uses plain descriptors
// and looks at every result.)
//
// Targets: a target that exists must be a regular file. A symbolic link, a
// device, a directory or a pipe is refused and left alone; links are never
// followed or replaced.
//
// The temporary file is only ever written, and its permissions set, through
// the descriptor that created it; before it is renamed over the target, the
// name must still lead to that very file (not a link or another file that a
// program able to write in the folder put there meanwhile).
//
// On any failure the target is byte-identical to before and no temporary
// file is left behind. On success the new file has the permissions of
// options.mode, else the old file's, else a new file's usual ones (0666 less
// the umask).
//
// Not thread-safe; one AtomicFile per replacement.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/Status.h"

namespace fa {

struct AtomicFileOptions {
  // Writes to an open descriptor as ::write does (returns the count written
  // or -1 with errno set). Tests put one here that fails at a chosen byte.
  std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
  // The permissions of the new file (the backup takes its database's). Unset:
  // the target's own, or a new file's usual ones.
  std::optional<mode_t> mode;
};

// Fails when path exists and is not a regular file (lstat: links count as
// not regular). An absent path is fine.
Status checkReplaceable(const std::string& path);

// Checks the finished temporary file before it replaces the target; given the
// temporary file's path. The backup runs SQLite's quick check here, the PDF
// looks for a complete trailer.
using VerifyFile = std::function<Status(const std::string& temporaryPath)>;

class AtomicFile {
 public:
  explicit AtomicFile(std::string target, AtomicFileOptions options = {});
  // Removes the temporary file unless commit() succeeded.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Checks the target and creates the temporary file in its directory.
  Status open();
  // Appends bytes to the temporary file; the whole of them or a failure.
  Status append(std::string_view bytes);
  // Flushes the temporary file to the disk, checks that it holds every byte
  // appended, runs verify, and renames it over the target. After a failure
  // the AtomicFile is spent: the temporary file is gone.
  Status commit(const VerifyFile& verify = {});

  const std::string& target() const { return m_target; }

 private:
  Status fail(const std::string& reason);
  void discard();

  std::string m_target;
  AtomicFileOptions m_options;
  std::string m_temporary;
  int m_fd = -1;
  std::size_t m_written = 0;
  dev_t m_device = 0;  // the temporary file's identity, checked before the rename
  ino_t m_inode = 0;
};

// The common case: the whole contents at once.
Status writeFileAtomically(const std::string& path, std::string_view bytes,
                           AtomicFileOptions options = {});

}  // namespace fa
