#pragma once
// The GUI application a command needs for fonts and printing (pdf, the
// month-end PDFs), though it never shows a window: Qt's headless platform
// unless the caller chose one, and only Qt's errors on standard error — its
// notes about the platform mean nothing to the user of a command.
//
// HeadlessGui<QApplication> for a command that draws a chart: Qt Charts
// draws with Qt Widgets' graphics items, which need Qt Widgets' application.

#include <QGuiApplication>

namespace fa {

// Chooses the platform and quiets Qt's notes; runs before the application
// is made. Returns argc.
int& prepareHeadlessGui(int& argc);

template <class Application = QGuiApplication>
class HeadlessGui {
 public:
  HeadlessGui() : m_application(prepareHeadlessGui(m_argc), m_argv) {}
  HeadlessGui(const HeadlessGui&) = delete;
  HeadlessGui& operator=(const HeadlessGui&) = delete;

 private:
  int m_argc = 1;
  char m_name[17] = "fixed-assets-cli";
  char* m_argv[2] = {m_name, nullptr};
  Application m_application;
};

}  // namespace fa
