#pragma once
// The spreadsheet export: one schedule grid written into a copy of the
// report template, saved under the month's name.
//
// The export computes nothing; it copies the texts the grid shows into fixed
// cells of the template's first sheet. It finds each grid row by the kind
// the schedule recorded for it, never by its colour or its place in the grid;
// n is the number of asset lines:
//   A1:L1   eight blanks + the report heading, centred
//   picture the logo, as large as fits a box at left 193, top 1.5 of
//           36 x 35 points keeping its shape, centred in the box
//   A3:D3   the category name          E3:J3  <Y>年<M>月份固定资产折旧明细表
//   G5:L5   department names 1 to 6
//   rows 6 to n+5      the n asset lines in grid order (columns 0 to 11);
//                      a marked line is bold and coloured 0x8050FF over A to L
//   row n+7            the own total row (A bold; B is not written)
//   rows n+9, n+10     grid 2 (运输设备) only: the other categories' totals
//   A(n+7):L(n+10)     font colour blue 0xFF0000
//   row n+11           grid 2 only: the grand total, magenta 0xFF00FF
// Rows 6 to the last row written take the look of the template's row 6
// (borders, font, centring) before anything else is set on them. Figures
// become numbers (see XlsxWorkbook.h), so that sums work. Names wrap within
// column A, and a line whose name takes several lines gets the height for
// them. The document properties name the program as creator and the time of
// the export as the time made (UTC).
//
// Files: the template is only read. The logo bytes are written to the logo
// file (whatever their format; empty bytes give an empty file) and stay
// there. The result is written atomically and replaces a previous export of
// the same month; when the export fails, no result file is left half written
// and an earlier one is unchanged. Opening the result for the user is the
// caller's business, never done here.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "register/DateText.h"
#include "schedule/Grid.h"
#include "schedule/RowKinds.h"
#include "store/Status.h"
#include "store/Value.h"
#include "store/WorkProgress.h"

namespace fa {

// What the export reads from the window at the moment it runs.
struct ReportInputs {
  const Grid* grid = nullptr;            // the grid shown; null reads as empty texts
  const RowKinds* rows = nullptr;        // what its rows are (Schedule::rowKinds); null: none
  int gridIndex = 0;                     // 0, 1 or 2 as in Schedule; 2 exports the other totals too
  std::string heading;                   // the report heading (标签1)
  std::string category;                  // the category caption (标签16)
  Date month;                            // the selected date; only year and month count
  Bytes logo;                            // the logo picture's bytes, empty when there is none
  std::vector<std::string> departments;  // names 1 to 6; missing ones stay empty
  // The time now, for the workbook's properties. Empty: the system's clock.
  std::function<std::chrono::system_clock::time_point()> now;
};

struct ExportFiles {
  std::string templatePath;  // moban.xlsx
  std::string resultPath;    // <Y>年<M>月份固定资产折旧明细表.xlsx
  std::string logoPath;      // tz.gif; empty: no logo file is written
};

// "2010年3月份固定资产折旧明细表": the month line of the sheet and the stem of
// the result's name (months without a leading zero).
std::string reportMonthTitle(const Date& month);
// The template, result and logo file in a directory (the run directory for
// the program, the result's directory for the command-line tool).
ExportFiles exportFilesIn(const std::string& directory, const Date& month);

// What to say of an export that failed (not one that was stopped), by the
// file that failed: the template missing or unreadable, the logo or the
// result not written. The sentence for the user's message box gives the
// technical reason of a file that could not be written on a second line (a
// full disk, say); the line is for a log or standard error.
std::string exportFailureMessage(const Status& failed, const ExportFiles& files);
std::string exportFailureLine(const Status& failed, const ExportFiles& files);
// What the window says of an export stopped before it wrote anything.
inline constexpr std::string_view kExportStoppedMessage = "导出已取消，未保存报表。";

// Writes the logo file (when files names one) and the result. On failure the
// status's file is the one that failed and its error the technical reason.
// With progress, counts the lines filled and the compressing, and stops when
// asked to without writing any file (a failure naming the result). May run on
// any one thread.
Status exportWorkbook(const ReportInputs& inputs, const ExportFiles& files,
                      WorkProgress* progress = nullptr);

}  // namespace fa
