/*
 * Asks before an export overwrites a file and hands the written file to the desktop. mayReplace
 * comes before the write, openWrittenFile after it, and both speak through the session's
 * messenger. Opening goes through session.openExternally, which is openWithDesktop unless
 * replaced, and an immediate or a later failure ends in the same message.
 */
#include "ui/WrittenFiles.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include "ui/Session.h"

namespace fa {

Message replaceFileQuestion(const QString& path) {
  return {QStringLiteral("文件“%1”已存在，确定要替换它吗？").arg(QDir::toNativeSeparators(path)),
          QStringLiteral("系统提问"), MessageIcon::Question, MessageButtons::YesNo, Answer::No};
}

Message notOpenedMessage(const QString& path, const QString& title) {
  return {QStringLiteral("文件已保存到：\n%1\n但未能自动打开它，请到该位置手动打开。")
              .arg(QDir::toNativeSeparators(path)),
          title, MessageIcon::Information};
}

bool mayReplace(Session& session, QWidget* parent, const QString& path) {
  // exists() follows links, so a link whose target is gone counts as absent; isSymLink() makes
  // that case ask too.
  if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) return true;
  return session.messenger->show(parent, replaceFileQuestion(path)) == Answer::Yes;
}

void openWrittenFile(Session& session, QWidget* parent, const QString& path, const QString& title) {
  // The callback may run long after this call returns; QPointer turns null once the window is
  // destroyed, and the message is then skipped.
  const QPointer<QWidget> window(parent);
  Session* const owner = &session;
  const auto tell = [owner, window, path, title] {
    if (window) owner->messenger->show(window, notOpenedMessage(path, title));
  };
  if (!session.openExternally(QUrl::fromLocalFile(path), tell)) tell();
}

bool openWithDesktop(const QUrl& url, const std::function<void()>& failedLater) {
  // QDesktopServices starts the launcher detached and never learns that it
  // found no application; it is the same launcher Qt would pick first.
  const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (launcher.isEmpty() || !failedLater) return QDesktopServices::openUrl(url);
  auto* process = new QProcess(QCoreApplication::instance());
  process->setProgram(launcher);
  process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
  // The application it starts may outlive it and must not fill a pipe of ours.
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  // A process that never started emits no finished, so failedLater cannot follow a false return.
  QObject::connect(process, &QProcess::finished, process,
                   [process, failedLater](int code, QProcess::ExitStatus status) {
                     if (status != QProcess::NormalExit || code != 0) failedLater();
                     // Deletion waits for the event loop because this runs inside the process's
                     // own signal.
                     process->deleteLater();
                   });
  process->start();
  if (!process->waitForStarted()) {
    delete process;
    return false;
  }
  return true;
}

}  // namespace fa
