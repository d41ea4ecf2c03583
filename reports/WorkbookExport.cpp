#include "reports/WorkbookExport.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "formats/XlsxWorkbook.h"
#include "store/AtomicFile.h"

namespace fa {

namespace {

// Sheet columns A to L carry grid columns 0 to 11.
constexpr int kFirstColumn = 1;  // A
constexpr int kLastColumn = 12;  // L
constexpr int kShownGridColumns = 12;
constexpr int kLookRow = 6;       // the template row whose look report lines take
constexpr int kFirstLineRow = 6;  // sheet row of the first asset line
constexpr int kOtherTotalsGrid = 2;

// The report's styles: a marked line is bold in this colour; totals are blue,
// the grand total magenta.
constexpr Colour kMarkedLineColour = 0x8050FF;
constexpr Colour kTotalsColour = 0xFF0000;      // blue
constexpr Colour kGrandTotalColour = 0xFF00FF;  // magenta
// The logo's box; the picture keeps its shape inside it.
constexpr PicturePlacement kLogoBox{193, 1.5, 36, 35};
constexpr std::string_view kTitleIndent = "        ";
constexpr std::string_view kProgramName = "固定资产折旧明细表";

// What a report line's name needs to show whole: the template's line font is
// 10 point, in which a Chinese character is 10 points wide and a Latin one 5;
// a column is some 5.25 points a character of its width, less the cell's
// margins; a wrapped line takes 13 points.
constexpr double kHalfWidthPoints = 5;
constexpr double kPointsPerColumnCharacter = 5.25;
constexpr double kCellMargins = 6;
constexpr double kWrappedLinePoints = 13;
constexpr double kLineRowPoints = 15;  // the template's row 6

// How many half-width units a text takes: two for a wide (CJK) character.
int halfWidthUnits(std::string_view utf8) {
  int units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    units += length >= 3 ? 2 : 1;
    i += length;
  }
  return units;
}

// The height of a row whose name wraps in a column that wide (characters);
// 0 when the name fits on one line and the row keeps the template's height.
double wrappedRowHeight(std::string_view name, double columnCharacters) {
  const int perLine =
      std::max(1, static_cast<int>((columnCharacters * kPointsPerColumnCharacter - kCellMargins) /
                                   kHalfWidthPoints));
  const int lines = (halfWidthUnits(name) + perLine - 1) / perLine;
  return lines > 1 ? std::max(kLineRowPoints, lines * kWrappedLinePoints + 2) : 0;
}

void writeLine(XlsxWorkbook& book, const Grid& grid, int gridRow, int sheetRow,
               double nameColumnWidth) {
  for (int c = 0; c < kShownGridColumns; ++c)
    book.setText(sheetRow, kFirstColumn + c, grid.textView(gridRow, c));
  if (const double height = wrappedRowHeight(grid.textView(gridRow, 0), nameColumnWidth))
    book.setRowHeight(sheetRow, height);
}

// A total row: A with its label in bold, B left alone, C to L the figures.
void writeTotalRow(XlsxWorkbook& book, const Grid& grid, int gridRow, int sheetRow) {
  book.setText(sheetRow, kFirstColumn, grid.textView(gridRow, 0));
  book.setBold(cellRange(sheetRow, kFirstColumn));
  for (int c = 2; c < kShownGridColumns; ++c)
    book.setText(sheetRow, kFirstColumn + c, grid.textView(gridRow, c));
}

void fillSheet(XlsxWorkbook& book, const ReportInputs& in, WorkProgress* progress) {
  // Without a grid every text reads as empty; without row kinds there are no
  // lines and the total rows are empty.
  static const Grid kNoGrid(0);
  static const RowKinds kNoRows;
  const Grid& grid = in.grid ? *in.grid : kNoGrid;
  const RowKinds& rows = in.rows ? *in.rows : kNoRows;
  const int n = rows.count(RowKind::AssetLine);
  const bool otherTotals = in.gridIndex == kOtherTotalsGrid;

  book.setText(*parseRange("A1:L1"), std::string(kTitleIndent) + in.heading);
  book.centre(*parseRange("A1:L1"));
  book.setText(*parseRange("A3:D3"), in.category);
  book.setText(*parseRange("E3:J3"), reportMonthTitle(in.month));
  for (int k = 0; k < 6; ++k) {
    book.setText(5, 7 + k,
                 k < static_cast<int>(in.departments.size()) ? in.departments[k] : std::string());
  }

  const int lastRow = otherTotals ? n + 11 : n + 7;
  for (int row = kFirstLineRow; row <= lastRow; ++row)
    book.copyRowFormats(kLookRow, row, kFirstColumn, kLastColumn);
  // Names wrap within their column rather than run over its neighbours.
  book.wrapText({kFirstLineRow, kFirstColumn, lastRow, kFirstColumn});
  const double nameColumnWidth = book.columnWidth(kFirstColumn);

  int sheetRow = kFirstLineRow;
  for (int row = 0; row < rows.rowCount(); ++row) {
    if (rows.kind(row) != RowKind::AssetLine) continue;
    if (stopRequested(progress)) return;
    writeLine(book, grid, row, sheetRow, nameColumnWidth);
    advance(progress);
    if (rows.isMarked(row)) {
      book.setBold(rowRange(sheetRow, kFirstColumn, kLastColumn));
      book.setFontColour(rowRange(sheetRow, kFirstColumn, kLastColumn), kMarkedLineColour);
    }
    ++sheetRow;
  }
  // A row the grid lacks (-1) writes empty texts.
  writeTotalRow(book, grid, rows.find(RowKind::OwnTotal), n + 7);
  if (otherTotals) {
    writeTotalRow(book, grid, rows.find(RowKind::OtherTotal, 0), n + 9);
    writeTotalRow(book, grid, rows.find(RowKind::OtherTotal, 1), n + 10);
  }
  book.setFontColour({n + 7, kFirstColumn, n + 10, kLastColumn}, kTotalsColour);
  if (otherTotals) {
    writeTotalRow(book, grid, rows.find(RowKind::GrandTotal), n + 11);
    book.setFontColour(rowRange(n + 11, kFirstColumn, kLastColumn), kGrandTotalColour);
  }
}

}  // namespace

std::string reportMonthTitle(const Date& month) {
  return std::to_string(month.year) + "年" + std::to_string(month.month) + "月份固定资产折旧明细表";
}

ExportFiles exportFilesIn(const std::string& directory, const Date& month) {
  const std::filesystem::path dir(directory);
  return {(dir / "moban.xlsx").string(), (dir / (reportMonthTitle(month) + ".xlsx")).string(),
          (dir / "tz.gif").string()};
}

namespace {

enum class FailedFile { Result, Logo, MissingTemplate, Template };

// Which of the export's files a failure names. A result that would replace
// the template counts as the result: the template was read before.
FailedFile failedFile(const Status& failed, const ExportFiles& files) {
  if (failed.file == files.resultPath) return FailedFile::Result;
  if (!files.logoPath.empty() && failed.file == files.logoPath) return FailedFile::Logo;
  std::error_code error;
  return std::filesystem::exists(files.templatePath, error) ? FailedFile::Template
                                                            : FailedFile::MissingTemplate;
}

}  // namespace

std::string exportFailureMessage(const Status& failed, const ExportFiles& files) {
  const std::string reason = failed.error.empty() ? std::string() : "\n（" + failed.error + "）";
  switch (failedFile(failed, files)) {
    case FailedFile::Result:
      break;
    case FailedFile::Logo:
      return "无法写入标志文件：" + files.logoPath + reason;
    case FailedFile::MissingTemplate:
      return "找不到报表模板文件：" + files.templatePath;
    case FailedFile::Template:
      return "报表模板文件无法读取：" + files.templatePath;
  }
  return "无法保存导出的报表：" + files.resultPath + reason;
}

std::string exportFailureLine(const Status& failed, const ExportFiles& files) {
  switch (failedFile(failed, files)) {
    case FailedFile::Result:
      break;
    case FailedFile::Logo:
      return "无法写入标志文件：" + failed.error;
    case FailedFile::MissingTemplate:
      return "模板 " + files.templatePath + " 不存在";
    case FailedFile::Template:
      return "无法使用模板：" + failed.error;
  }
  return "无法写入报表：" + failed.error;
}

Status exportWorkbook(const ReportInputs& inputs, const ExportFiles& files,
                      WorkProgress* progress) {
  const auto stopped = [&] { return Status::failure("已取消，未写入任何文件", files.resultPath); };
  const auto failedAt = [](const std::string& path, const Status& status) {
    return Status::failure(status.error, path);
  };
  XlsxWorkbook book;
  if (Status loaded = book.load(files.templatePath); !loaded.ok()) {
    return failedAt(files.templatePath, loaded);
  }
  // A third of the work is filling the lines, two thirds compressing them.
  const std::int64_t lines = inputs.rows ? std::max(1, inputs.rows->count(RowKind::AssetLine)) : 1;
  if (progress != nullptr) progress->setTotal(3 * lines);
  fillSheet(book, inputs, progress);
  if (stopRequested(progress)) return stopped();
  book.setDocumentProperties(
      {std::string(kProgramName), inputs.now ? inputs.now() : std::chrono::system_clock::now()});

  // Both targets are checked before either is written, so that a result that
  // cannot be replaced (a link, a device) leaves no new logo file behind.
  if (Status replaceable = checkReplaceable(files.resultPath); !replaceable.ok()) {
    return failedAt(files.resultPath, replaceable);
  }
  if (!files.logoPath.empty()) {
    if (Status replaceable = checkReplaceable(files.logoPath); !replaceable.ok())
      return failedAt(files.logoPath, replaceable);
  }
  // A logo that a workbook cannot hold leaves the sheet without a picture; the rest is complete.
  const std::string_view logo(reinterpret_cast<const char*>(inputs.logo.data()),
                              inputs.logo.size());
  const std::optional<PixelSize> logoSize = pictureSize(logo);
  book.addPicture(logo, logoSize ? fitInside(kLogoBox, *logoSize) : kLogoBox);
  // The whole workbook is made before any file is written, so that a stop
  // leaves every file as it was.
  std::string archive;
  std::int64_t counted = progress != nullptr ? progress->done() : 0;
  const Status made = book.toBytes(archive, [&](double done) {
    const auto reached = lines + static_cast<std::int64_t>(done * 2 * static_cast<double>(lines));
    advance(progress, std::max<std::int64_t>(0, reached - counted));
    counted = std::max(counted, reached);
    return !stopRequested(progress);
  });
  if (stopRequested(progress)) return stopped();
  if (!made.ok()) return failedAt(files.resultPath, made);
  if (!files.logoPath.empty()) {
    if (Status written = writeFileAtomically(files.logoPath, logo); !written.ok()) {
      return failedAt(files.logoPath, written);
    }
  }
  if (Status saved = book.writeTo(files.resultPath, archive); !saved.ok()) {
    return failedAt(files.resultPath, saved);
  }
  return Status::success();
}

}  // namespace fa
