#pragma once
// Qt's own texts in Chinese, whatever the desktop's locale: the buttons of
// message boxes (确定, 取消), the calendar's month and day names, the file
// dialog and the print preview.
//
// Call once, after the QApplication exists and before the first window. The
// translator belongs to the application and lives as long as it does.

#include <Qt>

class QCoreApplication;

namespace fa {

// Chinese calendars start the week on Monday (GB/T 7408, and Windows in
// Chinese); Qt's locale data says Sunday for China, so every calendar the
// program shows sets it itself.
inline constexpr Qt::DayOfWeek kFirstDayOfWeek = Qt::Monday;

// Makes Chinese (China) the default locale (so calendars name months and
// days in Chinese) and installs Qt's own Chinese
// translation (qtbase_zh_CN.qm of Qt's translations directory). False when
// that file cannot be loaded: Qt's texts then stay as the system gives them,
// the locale is Chinese all the same.
bool useChineseForQtTexts(QCoreApplication& app);

}  // namespace fa
