#pragma once

#include <string>
#include <vector>

namespace fa {

// summary --db PATH --month YYYY-MM [--format tsv|csv] [--xlsx FILE] [--pdf FILE]:
// the allocation of that month's depreciation (MonthSummary.h) from the
// register at PATH, opened read-only, printed as UTF-8: a header line
// (部门, the three categories, 合计), then the six departments, 未分配 and 合计,
// each figure its amount text as the grids show it; tsv separates fields by
// tabs, csv is RFC 4180 CSV. Each cross-foot difference gives one warning
// line on standard error; the table is printed all the same.
// --xlsx and --pdf also write the table as a workbook or a PDF (a module of
// its own, loaded only then), each replaced whole or left as it was.
// A missing, unreadable, damaged or locked database, a malformed month, a
// file that cannot be replaced or bad arguments: one line on standard error,
// exit status 2, nothing written. Never writes to the database.
int runSummaryCommand(const std::vector<std::string>& args);

// year --db PATH --year YYYY [--format tsv|csv] [--xlsx FILE] [--pdf FILE]: the
// year view (YearSummary.h), as summary prints the allocation: a header line
// (月份, the three categories, 合计, 已提折旧, 净值), twelve month rows in
// order (a month after today's labelled 预测), then 全年合计.
int runYearCommand(const std::vector<std::string>& args);

}  // namespace fa
