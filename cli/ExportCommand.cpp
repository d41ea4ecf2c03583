#include "cli/ExportCommand.h"

#include <cstdio>
#include <filesystem>

#include "cli/CommandArguments.h"
#include "cli/CommandHelp.h"
#include "cli/CommandModule.h"
#include "cli/ReportSource.h"
#include "cli/TerminalProgress.h"
#include "register/RegisterLocation.h"
#include "reports/WorkbookExport.h"

namespace fa {

namespace {

const std::string kUsage = usageOf("export");

constexpr std::string_view kCommand = "export";

}  // namespace

int runExportCommand(const std::vector<std::string>& args) {
  ReportRequest request;
  if (const Status status = parseReportRequest(args, {"--template", "--out"}, request);
      !status.ok()) {
    return fail(kCommand, status.error + "（用法：" + kUsage + "）");
  }
  // The template is the program's; the workbook goes where the program's own
  // exports go (beside it, or the documents folder of an installed copy).
  ExportFiles files = exportFilesIn(
      defaultExportDirectory(runDirectory(), UserFolders::fromEnvironment()), request.month);
  files.templatePath = (std::filesystem::path(runDirectory()) / "moban.xlsx").string();
  if (!request.templatePath.empty()) files.templatePath = request.templatePath;
  if (!request.out.empty()) {
    files.resultPath = request.out;
    const std::filesystem::path folder = std::filesystem::absolute(request.out).parent_path();
    files.logoPath = (folder / "tz.gif").string();
  }
  if (std::error_code e; !std::filesystem::exists(files.templatePath, e)) {
    return fail(kCommand, "模板 " + files.templatePath + " 不存在");
  }
  if (std::error_code e; !std::filesystem::is_directory(
          std::filesystem::absolute(files.resultPath).parent_path(), e)) {
    return fail(kCommand, "无法写入 " + files.resultPath + "：文件夹不存在");
  }

  ReportSource source;
  if (const Status status = source.load(request, kCommand); !status.ok())
    return fail(kCommand, status.error);
  const Status result = [&] {
    TerminalProgress shown("export");
    return exportWorkbook(source.inputs(), files, shown.progress());
  }();
  if (!result.ok()) return fail(kCommand, exportFailureLine(result, files));
  return said("报表已导出：" + files.resultPath + "\n") ? 0 : fail(kCommand, "无法写入标准输出");
}

}  // namespace fa

FA_COMMAND_MODULE(fa::runExportCommand)
