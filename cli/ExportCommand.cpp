#include "cli/ExportCommand.h"

#include <cstdio>
#include <filesystem>

#include "cli/CommandModule.h"
#include "cli/ReportSource.h"
#include "cli/TerminalProgress.h"
#include "output/WorkbookExport.h"

namespace fa {

namespace {

constexpr const char* kUsage =
    "export --db PATH --month YYYY-MM --category 1|2|3 [--template PATH] [--out PATH]";

int fail(const std::string& message) {
  std::fprintf(stderr, "fixed-assets-cli export: %s\n", message.c_str());
  return 2;
}

}  // namespace

int runExportCommand(const std::vector<std::string>& args) {
  ReportRequest request;
  if (const std::string error = parseReportRequest(args, {"--template", "--out"}, request);
      !error.empty()) {
    return fail(error + " (usage: " + kUsage + ")");
  }
  ExportFiles files = exportFilesIn(runDirectory(), request.month);
  if (!request.templatePath.empty()) files.templatePath = request.templatePath;
  if (!request.out.empty()) {
    files.resultPath = request.out;
    const std::filesystem::path folder = std::filesystem::absolute(request.out).parent_path();
    files.logoPath = (folder / "tz.gif").string();
  }
  if (std::error_code e; !std::filesystem::exists(files.templatePath, e)) {
    return fail("the template " + files.templatePath + " does not exist");
  }
  if (std::error_code e; !std::filesystem::is_directory(
          std::filesystem::absolute(files.resultPath).parent_path(), e)) {
    return fail("cannot write " + files.resultPath + ": no such directory");
  }

  ReportSource source;
  if (const std::string error = source.load(request); !error.empty()) return fail(error);
  for (const LayoutProblem& problem : source.problems()) {
    std::fprintf(stderr, "fixed-assets-cli export: warning: %s: %s\n", request.db.c_str(),
                 describe(problem).c_str());
  }
  const ExportResult result = [&] {
    TerminalProgress shown("export");
    return exportWorkbook(source.inputs(), files, shown.progress());
  }();
  if (!result.ok()) return fail(result.describe());
  return 0;
}

}  // namespace fa

FA_COMMAND_MODULE(fa::runExportCommand)
