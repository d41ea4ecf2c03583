#include "register/Backup.h"

#include <sys/stat.h>

#include <fstream>

#include "register/Register.h"
#include "store/DatabaseCheck.h"
#include "store/SqliteDB.h"
#include "store/SqliteDataset.h"

namespace fa {

namespace {

constexpr std::size_t kChunk = 1 << 20;

Status copyIsWhole(const std::string& path) {
  const FileState state = checkFile(path);
  if (state == FileState::Healthy) return Status::success();
  return Status::failure("副本" + describe(state));
}

}  // namespace

Status replaceBackup(const std::string& database, const std::string& backup,
                     AtomicFileOptions options) {
  std::ifstream source(database, std::ios::binary);
  if (!source) return Status::failure("cannot read " + database);
  // The copy holds what the database holds: who may read the one may read
  // the other, and nobody else.
  struct stat info {};
  if (!options.mode && ::stat(database.c_str(), &info) == 0) options.mode = info.st_mode & 07777;
  AtomicFile target(backup, std::move(options));
  if (Status opened = target.open(); !opened.ok()) return opened;
  std::string chunk(kChunk, '\0');
  while (source) {
    source.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto count = static_cast<std::size_t>(source.gcount());
    if (count == 0) break;
    if (Status written = target.append({chunk.data(), count}); !written.ok()) return written;
  }
  if (source.bad()) return Status::failure("cannot read " + database);
  return target.commit(copyIsWhole);
}

Outcome backUpDatabase(const std::string& database, const std::string& backup,
                       AtomicFileOptions options, int busyTimeoutMs) {
  SqliteDB db;
  db.setBusyTimeout(busyTimeoutMs);
  if (!db.open(database, false, SqliteDB::Mode::ReadOnly) || !db.execute("BEGIN")) {
    return Outcome::failed(Outcome::Failure::NotRead, "cannot read " + database);
  }
  SqliteDataset check = db.query("PRAGMA quick_check");
  bool clean = true;
  while (check.next()) {
    std::string line;
    check.readField(1, line);
    clean = clean && line == "ok";
  }
  if (!check.isValid() || check.failed()) {
    return Outcome::failed(Outcome::Failure::NotRead, "cannot read " + database);
  }
  if (!clean) return Outcome::failed(Outcome::Failure::Damaged);
  // The transaction's shared lock lasts until the copy is complete. (Closing
  // the copy's own handle on the file drops this process's locks on it, so the
  // transaction ends right after.)
  const Status copied = replaceBackup(database, backup, std::move(options));
  check.close();
  db.execute("COMMIT");
  if (!copied.ok()) return Outcome::failed(Outcome::Failure::NotWritten, copied.error);
  return Outcome::done();
}

Outcome compactAndBackUp(Register& reg, const std::string& backup) {
  if (!reg.reopen().ok()) {
    return Outcome::failed(Outcome::Failure::NotRead, "cannot read " + reg.path());
  }
  // A compaction that fails (a full disk) leaves the file as it was; the
  // backup still copies it.
  reg.db().vacuum();
  reg.close();
  return backUpDatabase(reg.path(), backup, {}, reg.options().busyTimeoutMs);
}

}  // namespace fa
