#pragma once
// 操作记录: the register's change log, newest first, for whoever asks who
// changed what and when, its dates as 2026-12-01; 内容 has the room the
// other columns leave, and a 名称 or 内容 cut to its column shows whole on
// hover. The name box keeps the entries of one asset or category name;
// 导出CSV writes what is shown to a CSV file (UTF-8 with its mark, with a
// header line) through the checked atomic write, so a failed export leaves an
// earlier file as it was. The dialog reads the log afresh each time it opens.

#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QTableWidget;

namespace fa {

class ScheduleHost;

class ChangeLogDialog final : public QDialog {
  Q_OBJECT

 public:
  // Asks where to save the CSV; empty when cancelled. A file dialog by
  // default; tests answer it.
  using SaveAsker = std::function<QString()>;

  ChangeLogDialog(ScheduleHost& host, QWidget* parent);

  void setSaveAsker(SaveAsker asker) { m_askWhere = std::move(asker); }
  // Reads the log again and shows the entries of the name in the box.
  void refill();
  // Puts a name into the box (empty: every entry) and shows its entries.
  void showEntriesOf(const QString& name);

 private:
  void exportShown();

  ScheduleHost& m_host;
  QLineEdit* m_name;
  QTableWidget* m_table;
  SaveAsker m_askWhere;
};

}  // namespace fa
