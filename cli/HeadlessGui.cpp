#include "cli/HeadlessGui.h"

#include <cstdio>

namespace fa {
namespace {

void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Runs before the application is made: the platform is chosen then.
int& prepared(int& argc) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quietQtMessages);
  return argc;
}

}  // namespace

HeadlessGui::HeadlessGui() : m_application(prepared(m_argc), m_argv) {}

}  // namespace fa
