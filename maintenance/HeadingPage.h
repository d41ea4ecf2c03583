#pragma once
// The heading page (标题设置): the report heading text and the logo.

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace fa {

class PictureBox;
class ScheduleHost;

class HeadingPage final : public QWidget {
  Q_OBJECT

 public:
  HeadingPage(ScheduleHost& host, QWidget* band);

  // Page switch: shows the stored heading and logo.
  void load();

 private:
  ScheduleHost& m_host;
  QLineEdit* m_title;
  PictureBox* m_logo;
  QPushButton* m_chooseLogo;
  QPushButton* m_save;
};

}  // namespace fa
