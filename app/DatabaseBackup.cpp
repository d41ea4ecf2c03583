/*
 * Copies a database file to its backup once SQLite has found the source sound. backUpDatabase
 * opens the source read-only, runs a quick check inside a transaction and, with that transaction
 * still open, has replaceBackup stream the bytes into an AtomicFile. The finished copy is checked
 * again through copyIsWhole at commit. Damage found in the source is reported as Damaged, while
 * failures to open, read, write or commit come back as Failed with a reason.
 */
#include "app/DatabaseBackup.h"

#include <QFile>

#include "store/DatabaseCheck.h"
#include "store/SqliteDB.h"
#include "store/SqliteDataset.h"

namespace fa {

namespace {

constexpr qint64 kChunk = 1 << 20;

Status copyIsWhole(const std::string& path) {
  const FileState state = checkFile(path);
  if (state == FileState::Healthy) return Status::success();
  return Status::failure("the copy " + describe(state));
}

}  // namespace

Status replaceBackup(const QString& database, const QString& backup, AtomicFileOptions options) {
  QFile source(database);
  if (!source.open(QIODevice::ReadOnly)) {
    return Status::failure("cannot read " + database.toStdString() + ": " +
                           source.errorString().toStdString());
  }
  AtomicFile target(backup.toStdString(), std::move(options));
  if (Status opened = target.open(); !opened.ok()) return opened;
  while (!source.atEnd()) {
    const QByteArray chunk = source.read(kChunk);
    // atEnd() was false, so an empty chunk means the read failed; without this exit the loop could
    // spin forever.
    if (chunk.isEmpty()) {
      return Status::failure("cannot read " + database.toStdString() + ": " +
                             source.errorString().toStdString());
    }
    if (Status written = target.append({chunk.constData(), static_cast<std::size_t>(chunk.size())});
        !written.ok()) {
      return written;
    }
  }
  return target.commit(copyIsWhole);
}

BackupResult backUpDatabase(const QString& database, const QString& backup,
                            AtomicFileOptions options) {
  const std::string path = database.toStdString();
  SqliteDB db;
  if (!db.open(path, false, SqliteDB::Mode::ReadOnly) || !db.execute("BEGIN")) {
    return {BackupResult::Kind::Failed, "cannot read " + path};
  }
  // BEGIN alone takes no lock in SQLite; this first read takes the shared lock that the copy below
  // relies on.
  SqliteDataset check = db.query("PRAGMA quick_check");
  bool clean = true;
  while (check.next()) {
    std::string line;
    check.readField(1, line);
    clean = clean && line == "ok";
  }
  // A check that fails before its first row leaves clean true, so failure must be ruled out before
  // clean is used.
  if (!check.isValid() || check.failed())
    return {BackupResult::Kind::Failed, "cannot read " + path};
  if (!clean) return {BackupResult::Kind::Damaged, {}};
  // The transaction's shared lock lasts until the copy is complete. (Closing
  // the copy's own handle on the file drops this process's locks on it, so the
  // transaction ends right after.)
  const Status copied = replaceBackup(database, backup, std::move(options));
  check.close();
  db.execute("COMMIT");
  if (!copied.ok()) return {BackupResult::Kind::Failed, copied.error};
  return {BackupResult::Kind::Copied, {}};
}

}  // namespace fa
