#include "cli/PdfCommand.h"

#include <QGuiApplication>
#include <cstdio>

#include "cli/CommandModule.h"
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

// Qt's notes about the headless platform mean nothing to the user of a
// command; only its errors reach standard error.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", qPrintable(message));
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

  // Fonts and printing need a GUI application, though no window is ever shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quietQtMessages);
  int argc = 1;
  char name[] = "fixed-assets-cli";
  char* argv[] = {name, nullptr};
  const QGuiApplication application(argc, argv);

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
