#include "testing/SchemaOrder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formats/XlsxWorkbook.h"
#include "formats/ZipPackage.h"
#include "reports/WorkbookExport.h"
#include "schedule/Schedule.h"
#include "testing/TestDatabase.h"
#include "testing/TestRegister.h"

namespace fa {
namespace {

const std::string kTemplate = FA_TEMPLATE_PATH;
const std::string kPngText("\x89PNG\r\n\x1a\n-logo-", 14);

// Every fault of every XML part of the workbook at path; the elements
// checked go to `checked`.
std::vector<std::string> faultsOf(const std::string& path, std::set<std::string>& checked) {
  ZipPackage package;
  const Status read = package.read(path);
  EXPECT_TRUE(read.ok()) << read.error;
  std::vector<std::string> faults;
  for (const ZipPart& part : package.parts()) {
    if (!part.name.ends_with(".xml") && !part.name.ends_with(".rels")) continue;
    for (std::string& fault : test::schemaOrderFaults(part.name, part.data, checked))
      faults.push_back(std::move(fault));
  }
  return faults;
}

TEST(SchemaOrder, FindsChildrenOutOfPlaceUnderAnyPrefix) {
  const std::string drawing =
      R"( xmlns:d="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing")";
  const std::string sheet = R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
  struct Case {
    std::string xml;
    std::size_t faults;
  } cases[] = {
      {"<d:absoluteAnchor" + drawing +
           "><d:pos/><d:ext/><d:pic/><d:clientData/></d:absoluteAnchor>",
       0},
      {"<d:absoluteAnchor" + drawing +
           "><d:ext/><d:pos/><d:pic/><d:clientData/></d:absoluteAnchor>",
       1},
      {"<worksheet" + sheet + "><cols/><cols/><sheetData/><drawing/></worksheet>", 0},
      {"<worksheet" + sheet + "><sheetData/><dimension/></worksheet>", 1},
      {"<worksheet" + sheet + "><sheetData/><sheetData/></worksheet>", 1},
      {"<worksheet" + sheet + "><sheetData/><sheetdata/></worksheet>", 1},
      // Rules hold inside other elements too, and by namespace, not by prefix.
      {"<p" + drawing + "><d:absoluteAnchor><d:clientData/><d:pic/></d:absoluteAnchor></p>", 1},
  };
  for (const Case& c : cases) {
    std::set<std::string> checked;
    const std::vector<std::string> faults = test::schemaOrderFaults("part.xml", c.xml, checked);
    EXPECT_EQ(c.faults, faults.size()) << c.xml << "\n" << testing::PrintToString(faults);
    EXPECT_FALSE(checked.empty()) << c.xml;
  }
}

// A register of March 2015 with a marked electronic asset and a lorry, so
// that exports carry bold and coloured lines, every total row and the logo.
class ExportedSchemaOrderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::createRegister(m_dir.file("test.sdb"), m_db));
    ASSERT_NO_FATAL_FAILURE(
        test::addAsset(m_db, {"电子设备", "服务器", "1台", "20100105", "20100115", "36000", 5, 3}));
    ASSERT_NO_FATAL_FAILURE(
        test::addAsset(m_db, {"运输设备", "货车", "1辆", "20130110", "20130115", "150000", 5, 5}));
    m_schedule.recompute({2015, 3, 10}, "电子设备");
    std::filesystem::copy_file(kTemplate, m_dir.file("moban.xlsx"));
  }

  std::string exportGrid(int grid) {
    ReportInputs in;
    in.grid = &m_schedule.grid(grid);
    in.rows = &m_schedule.rowKinds(grid);
    in.gridIndex = grid;
    in.heading = "某某电子有限公司";
    in.category = m_schedule.categoryName(grid);
    in.month = {2015, 3, 10};
    in.logo.assign(kPngText.begin(), kPngText.end());
    in.departments = m_schedule.departments();
    const ExportFiles files = exportFilesIn(m_dir.path().string(), in.month);
    const Status result = exportWorkbook(in, files);
    EXPECT_TRUE(result.ok()) << result.error;
    return files.resultPath;
  }

  test::TempDir m_dir;
  SqliteDB m_db;
  Schedule m_schedule{m_db};
};

TEST_F(ExportedSchemaOrderTest, EveryPartOfAnExportedWorkbookFollowsTheSchemas) {
  // Our reader finds children by name and would not notice; a spreadsheet
  // application reports such a file damaged.
  for (const int grid : {0, 2}) {
    SCOPED_TRACE("grid " + std::to_string(grid));
    const std::string path = exportGrid(grid);
    std::set<std::string> checked;
    for (const std::string& fault : faultsOf(path, checked)) ADD_FAILURE() << fault;
    for (const char* parent : {"x:worksheet", "x:sheetData", "x:row", "x:styleSheet", "x:font",
                               "x:xf", "x:sst", "x:workbook", "xdr:wsDr", "xdr:absoluteAnchor",
                               "xdr:pic", "xdr:spPr", "a:xfrm", "ct:Types", "pr:Relationships"}) {
      EXPECT_EQ(1u, checked.count(parent)) << parent << " was not checked";
    }
  }
}

TEST_F(ExportedSchemaOrderTest, APictureAddedToAnExistingDrawingKeepsTheOrder) {
  XlsxWorkbook book;
  ASSERT_TRUE(book.load(exportGrid(0)).ok());
  ASSERT_TRUE(book.addPicture("GIF89a-more-bytes", {10, 20, 30, 40}).ok());
  const std::string path = m_dir.file("again.xlsx");
  ASSERT_TRUE(book.save(path).ok());
  std::set<std::string> checked;
  for (const std::string& fault : faultsOf(path, checked)) ADD_FAILURE() << fault;
  EXPECT_EQ(1u, checked.count("xdr:absoluteAnchor"));
}

TEST(SchemaOrderOfStyles, AColourGoesBeforeTheFontNameWhenTheTemplatesFontHasNoSize) {
  // A template from another tool: the body font (that of row 6) has no size.
  test::TempDir dir;
  ZipPackage package;
  ASSERT_TRUE(package.read(kTemplate).ok());
  std::string styles = *package.find("xl/styles.xml");
  const std::string sizedBodyFont = R"(<font><sz val="10"/><color rgb="FF000000"/>)";
  ASSERT_NE(std::string::npos, styles.find(sizedBodyFont));
  styles.replace(styles.find(sizedBodyFont), sizedBodyFont.size(), "<font>");
  std::vector<ZipSource> entries;
  for (const ZipPart& part : package.parts())
    entries.push_back({part.name, part.name == "xl/styles.xml" ? styles : part.data});
  std::string archive;
  ASSERT_TRUE(makeZip(entries, archive).ok());
  const std::string templatePath = dir.file("other.xlsx");
  test::writeFile(templatePath, archive);

  XlsxWorkbook book;
  ASSERT_TRUE(book.load(templatePath).ok());
  book.setText(6, 1, "服务器");
  book.setBold(rowRange(6, 1, 12));
  book.setFontColour(rowRange(6, 1, 12), 0x8050FF);
  const std::string path = dir.file("out.xlsx");
  ASSERT_TRUE(book.save(path).ok());
  std::set<std::string> checked;
  for (const std::string& fault : faultsOf(path, checked)) ADD_FAILURE() << fault;
  EXPECT_EQ(1u, checked.count("x:font"));
}

}  // namespace
}  // namespace fa
