#pragma once
// The heading page (标题设置): the report heading text and the logo.
//
// A logo file chosen with 更换图标 is shown at once and read again from the
// file when the heading is stored; the choice is kept for later stores. A
// file that can no longer be read at that moment leaves the stored logo as
// it is: the user is told, and the file is forgotten. An empty heading text
// leaves the stored heading as it is. A store that does not reach the file
// (another running copy holding it past the busy timeout, a file that cannot
// be written) is told, and the schedule page shows the heading still stored.

#include <QString>
#include <QWidget>
#include <functional>

class QFileDialog;
class QLineEdit;
class QPushButton;

namespace fa {

class PictureBox;
class ScheduleHost;

class HeadingPage final : public QWidget {
  Q_OBJECT

 public:
  // Asks for a picture file; the empty text when the operator cancels.
  using LogoChooser = std::function<QString()>;

  HeadingPage(ScheduleHost& host, QWidget* band);

  // Page switch: shows the stored heading and logo.
  void load();

  // Replaces the open-file dialog 通用对话框1 (tests answer without one).
  void setLogoChooser(LogoChooser chooser) { m_chooser = std::move(chooser); }
  // The file last chosen; empty when none is.
  const QString& chosenLogoFile() const { return m_logoFile; }

 private:
  void chooseLogo();
  void storeHeading();
  QString askForLogoFile();

  ScheduleHost& m_host;
  QLineEdit* m_title;
  PictureBox* m_logo;
  QPushButton* m_chooseLogo;
  QPushButton* m_save;
  QFileDialog* m_dialog = nullptr;  // made on first use
  LogoChooser m_chooser;
  QString m_logoFile;
};

}  // namespace fa
