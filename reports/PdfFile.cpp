#include "reports/PdfFile.h"

#include <QPrinter>
#include <QString>
#include <charconv>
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

Status checkPdfComplete(const std::string& path) {
  auto incomplete = [&](const char* what) {
    return Status::failure("the PDF " + path + " is incomplete (" + what + ")");
  };
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return Status::failure("cannot read " + path);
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

Status writePdf(const std::string& path, const PrintLayout& layout, const std::string& docName,
                WorkProgress* progress) {
  AtomicFile file(path);
  if (Status opened = file.open(); !opened.ok()) return opened;
  {
    // The printer writes the file when it is destroyed at the latest, so it
    // lives only in this block.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.handOver()));
    printer.setDocName(QString::fromStdString(docName));
    PrintLayout::preparePrinter(printer);
    if (layout.paint(&printer, progress) <= 0 && !stopRequested(progress)) {
      return Status::failure("cannot write " + path + ": the pages could not be painted");
    }
  }
  // The temporary file goes with the AtomicFile.
  if (stopRequested(progress)) return Status::failure("stopped: " + path + " not written");
  return file.commit(checkPdfComplete);
}

}  // namespace fa
