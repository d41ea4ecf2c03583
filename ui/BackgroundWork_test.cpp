/*
 * Tests runWithProgress with a real window and a real worker thread. Since the call blocks the
 * test until the work ends, each test that must act meanwhile sets up a WhileWorking timer first,
 * whose step runs inside the event loop of that call. The step inspects the dialog or sends input,
 * and an atomic flag or the stop request then lets the work finish. What matters is checked after
 * the call returns, when the worker has been joined.
 */
#include "ui/BackgroundWork.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace fa {
namespace {

using namespace std::chrono_literals;

// Waits on the working thread until released (or far too long has passed,
// so that a broken test ends instead of hanging).
void waitFor(const std::atomic<bool>& released) {
  // Gives up after 30000 sleeps of at least 1 ms, so roughly half a minute or more.
  for (int i = 0; i < 30000 && !released; ++i) std::this_thread::sleep_for(1ms);
}

// A window with a button and a box, as the main window would have.
struct Window {
  QWidget widget;
  // Created without a parent; adding them to the layout makes them children of widget, which
  // deletes them.
  QPushButton* button = new QPushButton(QStringLiteral("添加"));
  QLineEdit* box = new QLineEdit;
  int clicks = 0;

  Window() {
    auto* layout = new QVBoxLayout(&widget);
    layout->addWidget(button);
    layout->addWidget(box);
    QObject::connect(button, &QPushButton::clicked, button, [this] { ++clicks; });
    widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
  }

  // Finds the dialog by the object name runWithProgress gives it, and treats a hidden dialog as
  // none, since it exists from the start of the work.
  QProgressDialog* progressDialog() const {
    auto* dialog = widget.findChild<QProgressDialog*>(QStringLiteral("进度"));
    return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
  }
};

// Runs step on the window's thread every few milliseconds while the work runs.
class WhileWorking {
 public:
  // Needs a running event loop on this thread to fire. Declare it after whatever the step
  // captures, so that the timer is destroyed first.
  explicit WhileWorking(std::function<void()> step) {
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(step));
    m_timer.start(5);
  }

 private:
  QTimer m_timer;
};

TEST(BackgroundWork, TheWorkRunsOffTheWindowThreadWhileTheDialogFollowsIt) {
  Window window;
  std::atomic<bool> released = false;
  std::thread::id workThread;
  int shownValue = -1;
  const WhileWorking check([&] {
    // Two of four steps are 50 percent. The work waits at that point until the dialog has shown
    // it, so the check doesn't depend on timing.
    if (QProgressDialog* dialog = window.progressDialog(); dialog && dialog->value() == 50) {
      shownValue = dialog->value();
      released = true;
    }
  });
  const bool stopped =
      runWithProgress(&window.widget, {QStringLiteral("导出报表"), QStringLiteral("正在导出…"), 0},
                      [&](WorkProgress& progress) {
                        workThread = std::this_thread::get_id();
                        progress.setTotal(4);
                        progress.advance(2);
                        waitFor(released);
                        progress.advance(2);
                      });
  EXPECT_FALSE(stopped);
  // A plain variable is enough for workThread, because the worker was joined before the call
  // returned.
  EXPECT_NE(std::this_thread::get_id(), workThread);
  EXPECT_EQ(50, shownValue) << "the dialog did not show the work half done";
  EXPECT_EQ(nullptr, window.progressDialog()) << "the dialog outlived the work";
}

TEST(BackgroundWork, CancelAsksTheWorkToStop) {
  Window window;
  bool sawStop = false;
  const WhileWorking cancel([&] {
    if (QProgressDialog* dialog = window.progressDialog()) {
      // The button is picked by its caption. Cancelling removes it from the dialog, so later ticks
      // have nothing left to click.
      for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("取消")) QTest::mouseClick(button, Qt::LeftButton);
      }
    }
  });
  const bool stopped =
      runWithProgress(&window.widget, {QStringLiteral("导出报表"), QStringLiteral("正在导出…"), 0},
                      [&](WorkProgress& progress) {
                        progress.setTotal(10);
                        for (int i = 0; i < 30000 && !progress.stopRequested(); ++i) {
                          std::this_thread::sleep_for(1ms);
                        }
                        // Tells a real stop request from a loop that merely ran out of turns.
                        sawStop = progress.stopRequested();
                      });
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(sawStop);
}

TEST(BackgroundWork, NoInputReachesTheWindowUntilTheWorkEnds) {
  Window window;
  std::atomic<bool> released = false;
  // The dialog stays hidden (the work is "short"): the window must be closed
  // to input all the same.
  const WhileWorking tryInput([&] {
    // One round of input is enough; later ticks do nothing.
    if (released) return;
    QTest::mouseClick(window.button, Qt::LeftButton);
    QTest::keyClicks(window.box, QStringLiteral("x"));
    window.widget.close();
    // Set only after all three attempts, so the work is certain to be still running while they are
    // made.
    released = true;
  });
  // The 60000 ms delay is longer than waitFor normally waits, which keeps the dialog hidden
  // throughout.
  runWithProgress(&window.widget, {QStringLiteral("导出报表"), QStringLiteral("正在导出…"), 60000},
                  [&](WorkProgress&) { waitFor(released); });
  EXPECT_EQ(0, window.clicks);
  EXPECT_EQ(QString(), window.box->text());
  EXPECT_TRUE(window.widget.isVisible()) << "the window closed under the work";

  // The same click must count now, which also shows that the zero above came from blocking and not
  // from a click that never works.
  QTest::mouseClick(window.button, Qt::LeftButton);
  EXPECT_EQ(1, window.clicks) << "input stayed blocked after the work";
}

TEST(BackgroundWork, AnExceptionOfTheWorkIsThrownToTheCaller) {
  Window window;
  // The throw happens on the worker thread, where it would end the program if it escaped; it has
  // to be carried over and rethrown here with its type intact.
  EXPECT_THROW(runWithProgress(&window.widget, {},
                               [](WorkProgress&) { throw std::runtime_error("磁盘已满"); }),
               std::runtime_error);
}

}  // namespace
}  // namespace fa
