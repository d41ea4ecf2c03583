#pragma once
// The registers this user opened last, newest first, so that the login
// window can offer them again: a bookkeeping agency keeps one register per
// client company.
//
// Kept as a UTF-8 text file of absolute paths, one a line
// ($XDG_CONFIG_HOME/fixed-assets/recent-registers by default), replaced
// whole and atomically on every change; a file that cannot be read or
// written leaves the list as it is in memory, which is only a convenience
// lost. A register is named by its heading (公司名.标题) and its path.

#include <QString>
#include <QStringList>

namespace fa {

class RecentRegisters {
 public:
  // file: where the list is kept; empty keeps it in memory only.
  explicit RecentRegisters(QString file = {});

  // The remembered registers that still exist, newest first.
  QStringList paths() const;
  // Puts path first (absolute, once) and keeps at most kMost entries.
  void remember(const QString& path);

  static constexpr int kMost = 8;

 private:
  void read();
  void write() const;

  QString m_file;
  QStringList m_paths;
};

// ~/.config/fixed-assets/recent-registers (or below $XDG_CONFIG_HOME).
QString defaultRecentRegistersFile();

// The heading stored in the register at path, read without changing the
// file; empty when it cannot be read.
QString registerHeading(const QString& path);
// "某某电子有限公司（~/账套/test.sdb）": how the windows name a register; the
// home folder shortened to ~, a heading that cannot be read left out.
QString registerDisplayName(const QString& heading, const QString& path);

}  // namespace fa
