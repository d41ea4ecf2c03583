#pragma once
// The record page's 导出清单… and 导入…: the register list (资产清单) written
// to a file the user picks, and assets brought in from such a list.
//
// 导出清单… writes every asset with the record page's fields and, for an
// asset that left, its disposal, as a workbook (or CSV with the UTF-8 mark
// when the name ends in .csv) — the form 导入… and the command-line import
// read back. 导入… reads a workbook's first sheet or a CSV file (UTF-8 or
// GBK) and checks every row with the register's own rules before anything
// is written: a file with problems has them all listed and stores nothing;
// otherwise the assets to add are listed and stored only when the user says
// 导入, all of them in one transaction. Reading and storing run off the
// window's thread behind a progress dialog; its 取消 leaves the register as
// it was. The status line says what happened, and the schedule on screen is
// recomputed after a store.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace fa {

class ScheduleHost;

// What the import shows before it stores anything: the problems, or the
// assets to add, each field as it will be stored.
struct ImportPreview {
  QString heading;          // what follows: the problems, or what would be added
  QStringList lines;        // one line per problem
  QStringList columns;      // the captions of the assets listed, 行 first
  QList<QStringList> rows;  // one row per asset listed, its cells under columns
  QString unlisted;         // what is not listed, when there are too many assets
  bool canImport = false;
};

class RegisterTransfer {
 public:
  // The file to write (forSaving) or to read; empty when the user cancels.
  // The window's file dialog by default; tests answer it.
  using FileAsker = std::function<QString(bool forSaving)>;
  // Shows the preview; true when the user asks to store the assets. The
  // window's dialog by default; tests answer it.
  using Confirmer = std::function<bool(const ImportPreview& preview)>;

  explicit RegisterTransfer(ScheduleHost& host);

  void setFileAsker(FileAsker asker) { m_askFile = std::move(asker); }
  void setConfirmer(Confirmer confirmer) { m_confirm = std::move(confirmer); }

  void exportList();
  void importList();

 private:
  ScheduleHost& m_host;
  FileAsker m_askFile;
  Confirmer m_confirm;
};

// The preview dialog (导入预览): the heading, the problems or a table of the
// assets, and 导入 / 取消 — or only 关闭 when nothing can be imported. True
// for 导入.
bool showImportPreview(QWidget* parent, const ImportPreview& preview);

}  // namespace fa
