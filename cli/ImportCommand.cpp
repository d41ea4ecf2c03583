#include "cli/ImportCommand.h"

#include <cstdio>
#include <map>

#include "cli/CommandArguments.h"
#include "cli/CommandHelp.h"
#include "cli/CommandModule.h"
#include "cli/SheetFiles.h"
#include "cli/TerminalProgress.h"
#include "formats/CsvTable.h"
#include "register/Import.h"
#include "register/Register.h"

namespace fa {
namespace {

const std::string kUsage = usageOf("import");

constexpr std::string_view kCommand = "import";

std::string failureText(const Outcome& stored) {
  switch (stored.failure) {
    case Outcome::Failure::DuplicateName:
      return "其间已有名为“" + stored.detail + "”的资产存入，未导入任何资产";
    case Outcome::Failure::BadYearsOfUse:
      return "其间资产类别“" + stored.detail + "”已被修改，未导入任何资产";
    default:
      return "无法写入登记簿，未导入任何资产" +
             (stored.detail.empty() ? std::string() : "（" + stored.detail + "）");
  }
}

}  // namespace

int runImportCommand(const std::vector<std::string>& args) {
  std::vector<std::string> plain;
  std::map<std::string, std::string> options{{"--db", ""}};
  const ArgumentShape shape{.switches = {"--dry-run"}, .plain = &plain, .plainCount = 1};
  if (const Status status = readOptions(args, options, shape); !status.ok()) {
    return fail(kCommand, status.error + "（用法：" + kUsage + "）");
  }
  const bool dryRun = options.count("--dry-run") > 0;
  const std::string file = plain.empty() ? std::string() : plain.front();
  const std::string& path = options["--db"];
  if (path.empty() || file.empty()) return fail(kCommand, "用法：" + kUsage);
  std::string bytes;
  if (const Status read = readListFile(file, bytes); !read.ok()) return fail(kCommand, read.error);

  TextTable table;
  if (isWorkbookFile(file, bytes)) {
    std::string error;
    const auto readSheet =
        reinterpret_cast<ReadSheetTable>(moduleFunction("sheet", kReadSheetTable, error));
    if (readSheet == nullptr) return fail(kCommand, error);
    readSheet(&bytes, &table, &error);
    if (!error.empty()) return fail(kCommand, file + ": " + error);
  } else if (const std::string error = readCsvTable(bytes, table).error; !error.empty()) {
    return fail(kCommand, file + ": " + error);
  }
  // The file and the table read from it are let go as soon as they have
  // served, so that the store which follows reuses their memory.
  std::string().swap(bytes);
  Register reg;
  if (const Status status = openRegister(path, reg); !status.ok())
    return fail(kCommand, status.error);
  ImportPlan plan;
  if (!planImport(reg, table, plan).ok()) return fail(kCommand, "无法读取登记簿 " + path);
  table = TextTable();
  if (!plan.ignoredColumns.empty()) {
    std::string names;
    for (const std::string& name : plan.ignoredColumns) names += (names.empty() ? "" : "、") + name;
    std::fprintf(stderr, "fixed-assets-cli import: 警告：%s：以下各列不认识，已忽略：%s\n",
                 file.c_str(), names.c_str());
  }
  if (!plan.ok()) {
    std::string list;
    for (const std::string& line : problemLines(plan)) list += line + '\n';
    said(list);
    return fail(kCommand, file + "：有 " + std::to_string(plan.problemCount()) +
                              " 处问题（已列在标准输出上），未导入任何资产");
  }
  if (dryRun) {
    std::string list;
    for (std::size_t a = 0; a < plan.assets.size(); ++a) list += plannedLine(plan, a) + '\n';
    list += "将导入 " + plannedCount(plan) + "（试运行，未写入）\n";
    return said(list) ? 0 : fail(kCommand, "无法写入标准输出");
  }
  const Outcome stored = [&] {
    TerminalProgress shown("import");
    return addAssets(reg, plan.assets, "导入", shown.progress(), plan.disposals);
  }();
  if (!stored.ok()) return fail(kCommand, failureText(stored));
  said("已导入 " + plannedCount(plan) + "\n");
  return 0;
}

}  // namespace fa
