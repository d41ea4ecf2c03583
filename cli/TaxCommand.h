#pragma once

#include <string>
#include <vector>

namespace fa {

// tax --db PATH --year YYYY [--format tsv|csv] [--xlsx FILE] [--pdf FILE]:
// the year's worksheet for schedule A105080 of the income-tax return
// (TaxWorksheet.h) from the register at PATH, opened read-only, printed as
// UTF-8: a header line (行次, 项目, the nine columns' captions), then one line
// per row of the form in its order, each figure its amount text as the grids
// show it and empty where the form has no cell; tsv separates fields by
// tabs, csv is RFC 4180 CSV. --xlsx and --pdf also write it as a workbook or
// a PDF titled "2024年度资产折旧、摊销及纳税调整明细表（A105080）" (the module
// of summary and year, loaded only then), each replaced whole or left as it
// was.
//
// tax --db PATH --asset NAME [--format tsv|csv]: the asset's years (年度,
// 账载本年折旧, 税收折旧, 纳税调整金额), then 合计.
//
// Bad arguments: one Chinese line with the usage on standard error, exit
// status 2, nothing written; so too an unknown asset ("没有名为“NAME”的资产！"),
// a missing, unreadable, damaged or locked database and a file that cannot
// be replaced. Never writes to the database.
int runTaxCommand(const std::vector<std::string>& args);

}  // namespace fa
