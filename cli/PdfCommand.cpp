#include "cli/PdfCommand.h"

#include <cstdio>

#include "cli/CommandArguments.h"
#include "cli/CommandHelp.h"
#include "cli/CommandModule.h"
#include "cli/HeadlessGui.h"
#include "cli/ReportSource.h"
#include "cli/TerminalProgress.h"
#include "reports/PdfFile.h"
#include "store/AtomicFile.h"

namespace fa {

namespace {

const std::string kUsage = usageOf("pdf");

constexpr std::string_view kCommand = "pdf";

}  // namespace

int runPdfCommand(const std::vector<std::string>& args) {
  ReportRequest request;
  if (const Status status = parseReportRequest(args, {"--out"}, request); !status.ok()) {
    return fail(kCommand, status.error + "（用法：" + kUsage + "）");
  }
  if (request.out.empty()) return fail(kCommand, "缺少 --out FILE.pdf（用法：" + kUsage + "）");
  if (const Status replaceable = checkReplaceable(request.out); !replaceable.ok())
    return fail(kCommand, replaceable.error);

  ReportSource source;
  if (const Status status = source.load(request, kCommand); !status.ok())
    return fail(kCommand, status.error);

  const HeadlessGui gui;

  const std::string title =
      printTitle(source.schedule().caption(), source.schedule().selectedDate());
  const PrintLayout layout(source.grid(), title, source.heading());
  const Status written = [&] {
    TerminalProgress shown("pdf");
    return writePdf(request.out, layout, title, shown.progress());
  }();
  if (!written.ok()) return fail(kCommand, written.error);
  return said("报表已写入 PDF：" + request.out + "\n") ? 0 : fail(kCommand, "无法写入标准输出");
}

}  // namespace fa

FA_COMMAND_MODULE(fa::runPdfCommand)
