#include "formats/CsvTable.h"

#include <gtest/gtest.h>

#include "store/GbkCodec.h"
#include "testing/MemoryLimit.h"

namespace fa {
namespace {

using Cells = std::vector<std::string>;

TEST(CsvTable, ReadsUtf8WithOrWithoutMarkAndGbkAlike) {
  const std::string text =
      "资产类别,固定资产名称,原值\r\n"
      "电子设备,\"打印机, 激光\",\"1,500.00\"\r\n"
      "生产设备,\"说 \"\"好\"\"\n的车床\",12000\n";
  const struct {
    const char* what;
    std::string bytes;
  } files[] = {
      {"UTF-8", text},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + text},
      {"GBK", *gbk::fromUtf8(text)},
  };
  for (const auto& f : files) {
    TextTable table;
    ASSERT_EQ("", readCsvTable(f.bytes, table).error) << f.what;
    EXPECT_EQ((Cells{"资产类别", "固定资产名称", "原值"}), table.header) << f.what;
    ASSERT_EQ(2u, table.rows.size()) << f.what;
    EXPECT_EQ(2, table.rows[0].line);
    EXPECT_EQ((Cells{"电子设备", "打印机, 激光", "1,500.00"}), table.rows[0].cells) << f.what;
    EXPECT_EQ((Cells{"生产设备", "说 \"好\"\n的车床", "12000"}), table.rows[1].cells) << f.what;
  }
}

// A text a spreadsheet would run as a formula is written after an apostrophe
// and read back without it; amounts stay numbers; the round trip is exact.
TEST(CsvTable, FormulaLikeTextsAreGuardedAndComeBackAsTheyWere) {
  const struct {
    std::string cell;
    std::string written;  // the field in the file
  } cases[] = {
      {"=HYPERLINK(\"http://x/\",\"x\")", "\"'=HYPERLINK(\"\"http://x/\"\",\"\"x\"\")\""},
      {"=1+1", "'=1+1"},
      {"+86 10 1234", "'+86 10 1234"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tcmd", "'\tcmd"},
      {"\rcmd", "\"'\rcmd\""},
      {"'=1+1", "''=1+1"},
      {"''@x", "'''@x"},
      {"'80 年代的台灯", "'80 年代的台灯"},
      {"-1,234.50", "\"-1,234.50\""},
      {"-5", "-5"},
      {"-", "'-"},
      {"打印机=A", "打印机=A"},
      {"\xEF\xBB\xBF名称", "\"\xEF\xBB\xBF名称\""},
      // Blanks at either end, which a reader trims outside quotes.
      {"@@\t", "\"'@@\t\""},
      {" 台灯", "\" 台灯\""},
      {"台灯 ", "\"台灯 \""},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string field;
    appendCsvField(field, c.cell);
    EXPECT_EQ(c.written, field) << c.cell;
    TextTable table;
    table.header = {"名称", "其他"};
    table.rows.push_back({2, {c.cell, "x"}});
    TextTable read;
    ASSERT_EQ("", readCsvTable(csvOfTable(table, true), read).error) << c.cell;
    ASSERT_EQ(1u, read.rows.size()) << c.cell;
    EXPECT_EQ(c.cell, read.rows[0].cells[0]) << c.cell;
  }
}

// Empty cells cost nothing, however many: a file of commas is read in memory
// bounded by what it holds, not by its fields.
TEST(CsvTable, EmptyFieldsCostNothing) {
  if (const char* reason = test::memoryLimitSkipReason()) GTEST_SKIP() << reason;
  const struct {
    const char* what;
    std::string bytes;
    std::size_t rows;
  } cases[] = {
      {"one line of five million commas", "名称\r\n" + std::string(5'000'000, ','), 0},
      {"a million lines of commas",
       "名称\r\n" +
           [] {
             std::string lines;
             for (int l = 0; l < 1'000'000; ++l) lines += ",,,,\r\n";
             return lines + "打印机\r\n";
           }(),
       1},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(test::runsWithin(60, [&] {
      TextTable table;
      return readCsvTable(c.bytes, table).ok() && table.rows.size() == c.rows;
    })) << c.what;
  }
}

// A list beyond the limits is refused as soon as the reader sees it, with
// the limits named.
TEST(CsvTable, AListBeyondTheLimitsIsRefused) {
  std::string tall = "名称\n";
  for (std::size_t r = 0; r <= kMostListRows; ++r) tall += "a\n";
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"a text in the 65th column", "名称\n" + std::string(64, ',') + "x\n", "第 2 行超过 64 列"},
      {"a cell of 5000 bytes", "名称\n" + std::string(5000, 'x') + "\n",
       "第 2 行第 1 列的内容超过 4096 字节"},
      {"a quoted cell that never ends", "名称\n\"" + std::string(100'000, 'x'),
       "内容超过 4096 字节"},
      {"a million and one rows", tall, "超过 1000000 行"},
  };
  for (const auto& c : cases) {
    TextTable table;
    const std::string error = readCsvTable(c.bytes, table).error;
    EXPECT_NE(std::string::npos, error.find("清单的限度")) << c.what << ": " << error;
    EXPECT_NE(std::string::npos, error.find(c.says)) << c.what << ": " << error;
  }
  // Within them, empty fields after the 64th column are no column.
  TextTable table;
  ASSERT_EQ("", readCsvTable("名称\nx" + std::string(100, ',') + "\n", table).error);
  EXPECT_EQ((Cells{"x"}), table.rows.at(0).cells);
}

TEST(CsvTable, RefusesWhatItCannotReadAndKeepsTheTable) {
  const struct {
    const char* what;
    std::string bytes;
    std::string says;
  } files[] = {
      {"neither UTF-8 nor GBK", "名称\n\xFF\xFF\xFF\n", "既不是 UTF-8，也不是 GBK"},
      {"a mark before bytes that are no UTF-8", "\xEF\xBB\xBF\xB4\xF2", "不是有效的 UTF-8"},
      {"an open quote", "名称,原值\n\"打印机,100\n", "引号"},
      {"text after a closing quote", "名称\n\"打印机\"x\n", "引号"},
  };
  for (const auto& f : files) {
    TextTable table;
    table.header = {"kept"};
    const std::string error = readCsvTable(f.bytes, table).error;
    EXPECT_NE(std::string::npos, error.find(f.says)) << f.what << ": " << error;
    EXPECT_EQ(Cells{"kept"}, table.header) << f.what;
  }
}

TEST(CsvTable, AnEmptyFileHasNoHeaderAndAHeaderOnlyFileNoRows) {
  TextTable empty;
  ASSERT_EQ("", readCsvTable("", empty).error);
  EXPECT_TRUE(empty.header.empty());
  TextTable headerOnly;
  ASSERT_EQ("", readCsvTable("资产类别,原值\n", headerOnly).error);
  EXPECT_EQ((Cells{"资产类别", "原值"}), headerOnly.header);
  EXPECT_TRUE(headerOnly.rows.empty());
}

}  // namespace
}  // namespace fa

namespace fa {
namespace {

TEST(CsvFileName, OnlyANameEndingInDotCsvAsksForCsv) {
  const struct {
    const char* name;
    bool csv;
  } cases[] = {{"清单.csv", true},  {"清单.CSV", true},      {"a.Csv", true},  {".csv", true},
               {"清单.xlsx", false}, {"a.csv.xlsx", false}, {"csv", false},   {"a_csv", false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(c.csv, isCsvFileName(c.name)) << c.name;
}

}  // namespace
}  // namespace fa
