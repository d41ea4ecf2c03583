#include "ui/BackgroundWork.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <exception>
#include <thread>

namespace fa {
namespace {

// How often the dialog reads the work's progress.
constexpr int kPollMs = 50;

// Drops the user's input to every window but the progress dialog while the
// work runs; the dialog's own modality covers only the time it is shown.
class InputBlocker : public QObject {
 public:
  explicit InputBlocker(QWidget* allowed) : m_allowed(allowed) { qApp->installEventFilter(this); }
  ~InputBlocker() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    // Windows pass their input on to their widgets, where it is judged.
    auto* widget = qobject_cast<QWidget*>(target);
    if (widget == nullptr || !isUserInput(event->type())) return false;
    if (widget == m_allowed || m_allowed->isAncestorOf(widget)) return false;
    // A close of the dialog itself asks the work to stop; any other is ignored.
    if (event->type() == QEvent::Close) event->ignore();
    return true;
  }

 private:
  static bool isUserInput(QEvent::Type type) {
    switch (type) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::Drop:
      case QEvent::Close:
        return true;
      default:
        return false;
    }
  }

  QWidget* m_allowed;
};

}  // namespace

bool runWithProgress(QWidget* parent, const BackgroundOptions& options,
                     const std::function<void(WorkProgress&)>& work) {
  WorkProgress progress;
  QProgressDialog dialog(options.label, QStringLiteral("取消"), 0, 100, parent);
  dialog.setObjectName(QStringLiteral("进度"));
  dialog.setWindowTitle(options.title);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setMinimumDuration(options.showAfterMs);
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&progress, &dialog] {
    progress.requestStop();
    dialog.setLabelText(QStringLiteral("正在取消…"));
    dialog.setCancelButton(nullptr);
  });
  const InputBlocker blocker(&dialog);
  dialog.setValue(0);  // starts the dialog's clock for showAfterMs

  QEventLoop loop;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work(progress);
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &dialog,
                   [&progress, &dialog] { dialog.setValue(progress.percent()); });
  poll.start(kPollMs);
  loop.exec();
  worker.join();
  poll.stop();
  if (failure) std::rethrow_exception(failure);
  return progress.stopRequested();
}

}  // namespace fa
