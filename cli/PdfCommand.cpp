#include "cli/PdfCommand.h"

#include <sys/stat.h>

#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryFile>
#include <cstdio>
#include <filesystem>

#include "cli/ReportSource.h"
#include "output/PrintLayout.h"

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

// A new file's usual permissions (a temporary file starts private).
std::filesystem::perms newFilePermissions() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<std::filesystem::perms>(0666 & ~mask);
}

}  // namespace

int runPdfCommand(const std::vector<std::string>& args) {
  ReportRequest request;
  if (const std::string error = parseReportRequest(args, {"--out"}, request); !error.empty()) {
    return fail(error + " (usage: " + kUsage + ")");
  }
  if (request.out.empty())
    return fail(std::string("missing --out FILE.pdf (usage: ") + kUsage + ")");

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

  // The pages go to a temporary file beside the target, which replaces the
  // target only when complete.
  const std::filesystem::path target = std::filesystem::absolute(request.out);
  QTemporaryFile pages(QString::fromStdString((target.parent_path() / ".fa-pdf-XXXXXX").string()));
  if (!pages.open())
    return fail("cannot write " + request.out + ": " + pages.errorString().toStdString());
  pages.close();

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pages.fileName());
  printer.setDocName(QString::fromStdString(source.title()));
  PrintLayout::preparePrinter(printer);
  const PrintLayout layout(source.grid(), source.title());
  if (layout.paint(&printer) <= 0 || pages.size() == 0) return fail("cannot write " + request.out);

  std::error_code error;
  std::filesystem::permissions(pages.fileName().toStdString(), newFilePermissions(), error);
  std::filesystem::rename(pages.fileName().toStdString(), target, error);
  if (error) return fail("cannot write " + request.out + ": " + error.message());
  pages.setAutoRemove(false);
  return 0;
}

}  // namespace fa
