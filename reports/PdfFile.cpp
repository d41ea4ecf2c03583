#include "reports/PdfFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QPrinter>
#include <QString>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <string_view>

#include "store/AtomicFile.h"

namespace fa {

namespace {

// The trailer of any PDF fits easily in the last kilobyte.
constexpr std::streamoff kTail = 1024;

std::string readTail(std::ifstream& in, std::streamoff size) {
  const std::streamoff length = std::min(size, kTail);
  std::string tail(static_cast<std::size_t>(length), '\0');
  in.seekg(size - length);
  in.read(tail.data(), length);
  return in ? tail : std::string();
}

}  // namespace

namespace {

// checkPdfComplete of the file at path, told as `name`.
Status checkPdfCompleteAs(const std::string& path, const std::string& name) {
  auto incomplete = [&](const char* what) {
    return Status::failure("PDF 文件 " + name + " 不完整（" + what + "）");
  };
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return Status::failure("无法读取 " + name);
  const std::streamoff size = in.tellg();
  const std::string tail = readTail(in, size);
  const std::size_t startxref = tail.rfind("startxref");
  if (startxref == std::string::npos) return incomplete("no startxref");
  if (tail.find("%%EOF", startxref) == std::string::npos) return incomplete("no %%EOF");

  std::string_view rest = std::string_view(tail).substr(startxref + 9);
  while (!rest.empty() && (rest.front() == '\r' || rest.front() == '\n' || rest.front() == ' '))
    rest.remove_prefix(1);
  long long offset = -1;
  if (std::from_chars(rest.data(), rest.data() + rest.size(), offset).ec != std::errc() ||
      offset < 0 || offset + 4 > size) {
    return incomplete("startxref points outside the file");
  }
  std::string table(4, '\0');
  in.seekg(offset);
  in.read(table.data(), 4);
  if (!in || table != "xref") return incomplete("no cross-reference table where startxref points");
  return Status::success();
}

// An anonymous file in memory, closed with the object.
class MemoryFile {
 public:
  MemoryFile() : m_fd(::memfd_create("pdf", MFD_CLOEXEC)) {}
  ~MemoryFile() {
    if (m_fd >= 0) ::close(m_fd);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  int fd() const { return m_fd; }
  // A name that opens this very file, whatever any folder holds.
  std::string name() const { return "/proc/self/fd/" + std::to_string(m_fd); }

 private:
  int m_fd;
};

// Copies the whole of the file at `from` into `to`.
Status copyInto(int from, AtomicFile& to) {
  if (::lseek(from, 0, SEEK_SET) != 0)
    return Status::failure("无法写入 " + to.target() + "：" + std::strerror(errno));
  std::string chunk(1 << 16, '\0');
  for (;;) {
    const ssize_t n = ::read(from, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::failure("无法写入 " + to.target() + "：" + std::strerror(errno));
    if (n == 0) return Status::success();
    if (Status appended = to.append(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
        !appended.ok()) {
      return appended;
    }
  }
}

}  // namespace

Status checkPdfComplete(const std::string& path) { return checkPdfCompleteAs(path, path); }

Status writePdf(const std::string& path, const PrintLayout& layout, const std::string& docName,
                WorkProgress* progress, AtomicFileOptions options) {
  if (Status replaceable = checkReplaceable(path); !replaceable.ok()) return replaceable;
  // Qt's PDF writer opens its file by name and keeps quiet about the writes
  // the disk refuses. So it writes into memory, reached through this
  // process's own descriptor (no name in any folder that another program
  // could swap for a link), and the finished pages are copied into the
  // target through the descriptor that made its temporary file, where every
  // write is checked.
  const MemoryFile pages;
  if (pages.fd() < 0) return Status::failure("无法写入 " + path + "：" + std::strerror(errno));
  {
    // The printer writes the file when it is destroyed at the latest, so it
    // lives only in this block.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pages.name()));
    printer.setDocName(QString::fromStdString(docName));
    PrintLayout::preparePrinter(printer);
    if (layout.paint(&printer, progress) <= 0 && !stopRequested(progress)) {
      return Status::failure("无法写入 " + path + "：页面无法绘制");
    }
  }
  if (stopRequested(progress)) return Status::failure("已取消，未写入 " + path);
  if (Status complete = checkPdfCompleteAs(pages.name(), path); !complete.ok()) return complete;
  AtomicFile file(path, std::move(options));
  if (Status opened = file.open(); !opened.ok()) return opened;
  if (Status copied = copyInto(pages.fd(), file); !copied.ok()) return copied;
  return file.commit();
}

}  // namespace fa
