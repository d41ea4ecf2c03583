#include "cli/PdfCommand.h"

#include <cstdio>

#include "cli/CommandModule.h"
#include "cli/HeadlessGui.h"
#include "cli/ReportSource.h"
#include "cli/TerminalProgress.h"
#include "output/PdfFile.h"
#include "store/AtomicFile.h"

namespace fa {

namespace {

constexpr const char* kUsage = "pdf --db PATH --month YYYY-MM --category 1|2|3 --out FILE.pdf";

int fail(const std::string& message) {
  std::fprintf(stderr, "fixed-assets-cli pdf: %s\n", message.c_str());
  return 2;
}

}  // namespace

int runPdfCommand(const std::vector<std::string>& args) {
  ReportRequest request;
  if (const std::string error = parseReportRequest(args, {"--out"}, request); !error.empty()) {
    return fail(error + " (usage: " + kUsage + ")");
  }
  if (request.out.empty())
    return fail(std::string("missing --out FILE.pdf (usage: ") + kUsage + ")");
  if (const Status replaceable = checkReplaceable(request.out); !replaceable.ok())
    return fail(replaceable.error);

  ReportSource source;
  if (const std::string error = source.load(request); !error.empty()) return fail(error);
  for (const LayoutProblem& problem : source.problems()) {
    std::fprintf(stderr, "fixed-assets-cli pdf: warning: %s: %s\n", request.db.c_str(),
                 describe(problem).c_str());
  }

  const HeadlessGui gui;

  const std::string title =
      printTitle(source.schedule().caption(), source.schedule().selectedDate());
  const PrintLayout layout(source.grid(), title);
  const OutputStatus written = [&] {
    TerminalProgress shown("pdf");
    return writePdf(request.out, layout, title, shown.progress());
  }();
  if (!written.ok()) return fail(written.error);
  return 0;
}

}  // namespace fa

FA_COMMAND_MODULE(fa::runPdfCommand)
