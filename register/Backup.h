#pragma once
// The backup the program leaves beside the database when it closes: test.bak,
// a copy of test.sdb that replaces the previous copy only when it is whole.

#include <string>

#include "register/Outcome.h"
#include "store/AtomicFile.h"
#include "store/SqliteDB.h"

namespace fa {

class Register;

// Copies the database to the backup through the shared atomic write: the copy
// is flushed, its size checked and SQLite's quick check run on it before it
// replaces the backup. On failure the previous backup is byte-identical and no
// temporary file is left; the status says why.
Status replaceBackup(const std::string& database, const std::string& backup,
                     AtomicFileOptions options = {});

// Replaces the backup with a copy of the database, but only of a database that
// passes SQLite's quick check, read under a shared lock so that no other
// process can commit while it is copied. Damaged: the check found damage and
// the backup was left alone; NotRead: the database could not be read;
// NotWritten: the copy failed, and the backup is whole as before (the detail
// says why).
// busyTimeoutMs: how long to wait for another process's write to end.
Outcome backUpDatabase(const std::string& database, const std::string& backup,
                       AtomicFileOptions options = {}, int busyTimeoutMs = kBusyTimeoutMs);

// What closing the program does with a sound file: compacts the register's
// file, closes the connection and backs the file up as above.
Outcome compactAndBackUp(Register& reg, const std::string& backup);

}  // namespace fa
