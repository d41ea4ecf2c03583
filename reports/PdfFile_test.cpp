#include "reports/PdfFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "schedule/Grid.h"
#include "testing/SmallDisk.h"
#include "testing/TestDatabase.h"

namespace fa {
namespace {

// A finished PDF is complete; every cut of it, and a trailer that points
// anywhere but at the cross-reference table, is not.
TEST(PdfFile, OnlyAFinishedFileCountsAsComplete) {
  test::TempDir dir;
  Grid grid;
  grid.setText(2, 0, "货车");
  const std::string path = dir.file("pages.pdf");
  ASSERT_TRUE(
      writePdf(path, PrintLayout(grid, "运输设备. 2015年3月份固定资产折旧明细表"), "t").ok());
  const std::string whole = test::readFile(path);
  EXPECT_TRUE(checkPdfComplete(path).ok()) << checkPdfComplete(path).error;

  const std::size_t startxref = whole.rfind("startxref");
  ASSERT_NE(std::string::npos, startxref);
  const std::string misdirected = whole.substr(0, startxref) + "startxref\n0\n%%EOF\n";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"half", whole.substr(0, whole.size() / 2)},
      {"without %%EOF", whole.substr(0, startxref + 12)},
      {"cut inside %%EOF", whole.substr(0, whole.rfind("%%EOF") + 3)},
      {"startxref elsewhere", misdirected},
  };
  for (const auto& c : cases) {
    const std::string cut = dir.file("cut.pdf");
    test::writeFile(cut, c.bytes);
    EXPECT_FALSE(checkPdfComplete(cut).ok()) << c.what;
  }
}

// A disk that fills up is told in the system's words, and the previous file
// stays as it was.
TEST(PdfFile, AFullDiskIsToldAsSuch) {
  test::TempDir dir;
  Grid grid;
  grid.setText(2, 0, "货车");
  const std::string path = dir.file("pages.pdf");
  test::writeFile(path, "previous pages");
  const Status written =
      writePdf(path, PrintLayout(grid, "运输设备"), "t", nullptr, test::diskWithRoomFor(1000));
  EXPECT_NE(std::string::npos, written.error.find("No space left on device")) << written.error;
  EXPECT_EQ("previous pages", test::readFile(path));
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

}  // namespace
}  // namespace fa
