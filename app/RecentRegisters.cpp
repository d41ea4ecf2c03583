/*
 * Keeps the list of registers opened last and builds the names under which they are shown. The
 * list is loaded once, on construction, and lives in memory; remember changes it there and then
 * rewrites the whole file. An empty file name turns both reading and writing off.
 */
#include "app/RecentRegisters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "register/Register.h"
#include "register/Settings.h"
#include "store/AtomicFile.h"

namespace fa {

RecentRegisters::RecentRegisters(QString file) : m_file(std::move(file)) { read(); }

// Missing files are left out of the result but stay in m_paths, so a register on a drive that is
// not mounted now is offered again later.
QStringList RecentRegisters::paths() const {
  QStringList existing;
  for (const QString& path : m_paths) {
    if (QFileInfo(path).isFile()) existing << path;
  }
  return existing;
}

void RecentRegisters::remember(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  // A line break in a name would split the list's lines.
  if (absolute.contains(QLatin1Char('\n')) || absolute.contains(QLatin1Char('\r'))) return;
  // Removing before prepending moves a known path instead of doubling it: A, B, C becomes C, A, B
  // when C is remembered.
  m_paths.removeAll(absolute);
  m_paths.prepend(absolute);
  while (m_paths.size() > kMost) m_paths.removeLast();
  write();
}

void RecentRegisters::read() {
  if (m_file.isEmpty()) return;
  QFile file(m_file);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    // Holds a hand-edited file to the list's own rules: absolute paths, no duplicates, at most
    // kMost. It also drops the empty piece that split yields after the final line break.
    if (line.startsWith(QLatin1Char('/')) && !m_paths.contains(line) && m_paths.size() < kMost) {
      m_paths << line;
    }
  }
}

void RecentRegisters::write() const {
  if (m_file.isEmpty()) return;
  QDir().mkpath(QFileInfo(m_file).absolutePath());
  const QByteArray text = (m_paths.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
  writeFileAtomically(m_file.toStdString(), std::string_view(text.constData(), text.size()));
}

QString defaultRecentRegistersFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/fixed-assets/recent-registers");
}

QString registerHeading(const QString& path) {
  if (!QFileInfo(path).isFile()) return {};
  Register reg(RegisterOptions{0, {}});
  if (!reg.open(path.toStdString(), SqliteDB::Mode::ReadOnly).ok()) return {};
  std::string title;
  if (!headingTitle(reg, title).ok()) return {};
  return QString::fromStdString(title);
}

QString registerDisplayName(const QString& heading, const QString& path) {
  QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  const QString home = QDir::homePath();
  // The slash in the test keeps /home/ab/x.sdb whole when the home folder is /home/a, while
  // /home/a/x.sdb becomes ~/x.sdb.
  if (shown.startsWith(home + QLatin1Char('/'))) shown = QLatin1Char('~') + shown.mid(home.size());
  return heading.isEmpty() ? shown : QStringLiteral("%1（%2）").arg(heading, shown);
}

}  // namespace fa
