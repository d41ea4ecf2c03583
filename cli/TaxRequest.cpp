#include "cli/TaxRequest.h"

#include <map>

#include "cli/CommandArguments.h"
#include "cli/CommandHelp.h"
#include "register/Register.h"
#include "register/Settings.h"
#include "schedule/TaxWorksheet.h"
#include "store/AtomicFile.h"

namespace fa {

std::string taxUsage() { return usageOf("tax"); }

namespace {

// The arguments without the files' checks; a failure as the words alone,
// without the usage.
Status readTaxArguments(const std::vector<std::string>& args, TaxRequest& request) {
  std::map<std::string, std::string> options{{"--db", ""},        {"--year", ""}, {"--asset", ""},
                                             {"--format", "tsv"}, {"--xlsx", ""}, {"--pdf", ""}};
  if (Status status = readOptions(args, options); !status.ok()) return status;
  request.db = options["--db"];
  const std::string& year = options["--year"];
  request.asset = options["--asset"];
  request.xlsx = options["--xlsx"];
  request.pdf = options["--pdf"];
  if (request.db.empty()) return Status::failure("缺少 --db PATH");
  if (!year.empty() && !request.asset.empty()) {
    return Status::failure("--year 与 --asset 只能给出其一");
  }
  if (year.empty() && request.asset.empty()) {
    return Status::failure("缺少 --year YYYY 或 --asset NAME");
  }
  if (!year.empty()) {
    const std::optional<Date> january = parseMonth(year + "-01");
    if (year.size() != 4 || !january) {
      return Status::failure("年份“" + year + "”格式不正确，应为 YYYY，如 2024");
    }
    request.year = january->year;
  }
  if (!request.asset.empty() && (!request.xlsx.empty() || !request.pdf.empty())) {
    return Status::failure("--xlsx 和 --pdf 只用于 --year 的明细表");
  }
  const std::string& format = options["--format"];
  if (format != "tsv" && format != "csv") {
    return Status::failure("输出格式“" + format + "”不正确，应为 tsv 或 csv");
  }
  request.csv = format == "csv";
  return Status::success();
}

}  // namespace

Status parseTaxRequest(const std::vector<std::string>& args, TaxRequest& request) {
  if (const Status status = readTaxArguments(args, request); !status.ok()) {
    return Status::failure(status.error + "（用法：" + taxUsage() + "）");
  }
  for (const std::string* file : {&request.xlsx, &request.pdf}) {
    if (file->empty()) continue;
    if (const Status replaceable = checkReplaceable(*file); !replaceable.ok()) {
      return replaceable;
    }
  }
  if (!request.xlsx.empty() && request.xlsx == request.pdf) {
    return Status::failure("--xlsx 与 --pdf 指向同一个文件：" + request.xlsx);
  }
  return Status::success();
}

Status loadTaxReport(const TaxRequest& request, SummaryReport& report, WorkProgress* progress) {
  Register reg;
  if (Status status = openForReading(request.db, "tax", reg); !status.ok()) return status;
  SummaryReport loaded;
  if (!request.asset.empty()) {
    std::vector<TaxAssetYear> years;
    const Outcome read = assetTaxYears(reg.db(), request.asset, years);
    if (read.failure == Outcome::Failure::AssetGone) {
      return Status::failure("没有名为“" + request.asset + "”的资产！");
    }
    if (!read.ok()) return Status::failure(unreadableText("资产记录", request.db));
    loaded.table = assetTaxTable(years);
  } else {
    TaxWorksheet sheet;
    const Outcome read = taxWorksheet(reg.db(), request.year, sheet, progress);
    if (read.failure == Outcome::Failure::Stopped) return Status::failure("已取消，未写入任何文件");
    if (!read.ok()) return Status::failure(unreadableText("资产记录", request.db));
    loaded.table = taxTable(sheet);
  }
  // A file without the heading table shows no heading, as the other reports.
  headingTitle(reg, loaded.heading);
  headingLogo(reg, loaded.logo);
  report = std::move(loaded);
  return Status::success();
}

}  // namespace fa
