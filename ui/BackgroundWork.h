#pragma once
// Long work (an export, the pages of a print preview) runs on a thread of its
// own while the window's thread keeps painting and shows how far it is.
//
// runWithProgress starts the work, then waits in an event loop: the windows
// repaint, and a modal progress dialog with a 取消 button appears when the
// work lasts longer than a moment. Until the work ends, no mouse, keyboard or
// close event reaches any other window, so nothing can change what the work
// reads (the grid) meanwhile. 取消 asks the work to stop (WorkProgress::
// stopRequested); the work decides what stopping leaves behind.

#include <QString>
#include <functional>

#include "store/WorkProgress.h"

class QWidget;

namespace fa {

struct BackgroundOptions {
  QString title;          // the progress dialog's window title
  QString label;          // what the work does, e.g. "正在导出报表…"
  int showAfterMs = 400;  // work that ends sooner shows no dialog at all
};

// Runs work(progress) on another thread and returns when it has ended; true
// when the user asked it to stop. An exception thrown by the work is thrown
// again here.
bool runWithProgress(QWidget* parent, const BackgroundOptions& options,
                     const std::function<void(WorkProgress&)>& work);

}  // namespace fa
