/*
 * Makes Qt run without a display: an unset or empty QT_QPA_PLATFORM becomes offscreen, a caller's
 * own value stays, and only critical and fatal messages are printed.
 */
#include "cli/HeadlessGui.h"

#include <cstdio>

namespace fa {
namespace {

void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int& prepareHeadlessGui(int& argc) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quietQtMessages);
  return argc;
}

}  // namespace fa
