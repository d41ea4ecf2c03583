#pragma once
// The GUI application a command needs for fonts and printing (pdf, the
// month-end PDFs), though it never shows a window: Qt's headless platform
// unless the caller chose one, and only Qt's errors on standard error — its
// notes about the platform mean nothing to the user of a command.

#include <QGuiApplication>

namespace fa {

class HeadlessGui {
 public:
  HeadlessGui();
  HeadlessGui(const HeadlessGui&) = delete;
  HeadlessGui& operator=(const HeadlessGui&) = delete;

 private:
  int m_argc = 1;
  char m_name[17] = "fixed-assets-cli";
  char* m_argv[2] = {m_name, nullptr};
  QGuiApplication m_application;
};

}  // namespace fa
