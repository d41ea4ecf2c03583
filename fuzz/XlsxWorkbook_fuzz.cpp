// The report template reader: moban.xlsx lies beside the executable, where
// anyone may replace it with another file, damaged or foreign.
//
// An input starting with "PK" is the template file itself (a zip archive);
// any other input is a list of package parts, each a line with its name and
// then its XML, parts separated by a line "=====" — so that the mutations
// reach the XML of the parts rather than the zip container. The template is
// loaded as the export loads it; a template that loads is filled as the export
// fills one (texts, bold, colours, centring, copied row formats, a picture),
// written to bytes and loaded again. Properties: no crash, leak or undefined
// behaviour; a failed load says why and names the file; a failed write says
// why; a workbook we filled and wrote loads again.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ZipInput.h"
#include "formats/XlsxWorkbook.h"

namespace {

// The two files a run works on, in memory where there is a place for it;
// removed when the run ends.
class ScratchFiles {
 public:
  ScratchFiles() {
    const std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    const std::string prefix = dir + "/fa-fuzz-" + std::to_string(getpid()) + "-";
    m_template = prefix + "moban.xlsx";
    m_result = prefix + "result.xlsx";
  }
  ~ScratchFiles() {
    std::remove(m_template.c_str());
    std::remove(m_result.c_str());
  }
  const std::string& templatePath() const { return m_template; }
  const std::string& resultPath() const { return m_result; }

 private:
  std::string m_template;
  std::string m_result;
};

const ScratchFiles kScratch;

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A 1 x 1 PNG, as a logo.
const std::string kPicture(
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDATx"
    "\x9c"
    "c\xf8\xff\xff?\0\x05\xfe\x02\xfe\xa7"
    "5\x81\x84\0\0\0\0IEND\xae"
    "B`\x82",
    67);

void fillAsTheExportDoes(fa::XlsxWorkbook& book) {
  book.setText(*fa::parseRange("A1:L1"), "  某某电子有限公司");
  book.centre(*fa::parseRange("A1:L1"));
  book.setText(*fa::parseRange("A3:D3"), "电子设备");
  book.setText(5, 7, "办公室");
  for (int row = 7; row < 12; ++row) {
    book.copyRowFormats(6, row, 1, 12);
    book.setText(row, 1, "笔记本电脑 & <联想> \"x\"");
    book.setText(row, 3, "1,234.50");
  }
  book.setBold({8, 1, 8, 12});
  book.setFontColour({9, 1, 10, 12}, 0x8050FF);
  book.setText(11, 2, "");
  book.addPicture(kPicture, {10, 10, 60, 43});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string archive;
  if (!fa::fuzz::archiveOf(std::string_view(reinterpret_cast<const char*>(data), size), archive))
    return 0;
  const std::string& path = kScratch.templatePath();
  writeFile(path, archive);

  fa::XlsxWorkbook book;
  const fa::Status loaded = book.load(path);
  FA_FUZZ_CHECK(loaded.ok() == book.isLoaded(), "status \"%s\"", loaded.error.c_str());
  if (!loaded.ok()) {
    FA_FUZZ_CHECK(loaded.error.find(path) != std::string::npos, "failure without the file: \"%s\"",
                  loaded.error.c_str());
    return 0;
  }

  fillAsTheExportDoes(book);
  std::string written;
  const fa::Status bytes = book.toBytes(written);
  if (!bytes.ok()) {
    // A template can load and still be unusable (two cell tables, say): the
    // export then tells why.
    FA_FUZZ_CHECK(!bytes.error.empty(), "a write failed without a reason");
    return 0;
  }
  const std::string& again = kScratch.resultPath();
  writeFile(again, written);
  fa::XlsxWorkbook reloaded;
  const fa::Status reread = reloaded.load(again);
  FA_FUZZ_CHECK(reread.ok(), "the filled workbook does not load again: \"%s\"",
                reread.error.c_str());
  return 0;
}
