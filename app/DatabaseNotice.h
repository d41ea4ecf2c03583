#pragma once
// What the user is told when the register (test.sdb) is damaged, locked or
// lacks what the program needs. Every text says what was found and what the
// program does about it: it carries on, and writes nothing to a file it found
// wanting (the previous backup test.bak stays as it was).

#include <QString>
#include <vector>

#include "register/Disposals.h"
#include "store/DatabaseCheck.h"
#include "ui/Messenger.h"

namespace fa {

// The names the texts give the register and its backup: test.sdb and
// test.bak, or those of another register (华兴商贸.sdb, 华兴商贸.bak).
struct RegisterFiles {
  QString database = QStringLiteral("test.sdb");
  QString backup = QStringLiteral("test.bak");
};
RegisterFiles registerFilesOf(const QString& databasePath);

// The file cannot be read as it is (any state but Healthy), or, for Healthy,
// the password table cannot be read.
Message fileStateMessage(FileState state, const RegisterFiles& files = {});

// Everything checkLayout found, in one message. Empty problems: no message
// (an empty text).
Message layoutMessage(const std::vector<LayoutProblem>& problems, const RegisterFiles& files = {});

// The rows of 资产处置 that count for nothing (their asset is missing, or
// their month, way or proceeds cannot stand), named one by one.
Message ignoredDisposalsMessage(const std::vector<IgnoredDisposal>& ignored);

// Closing found the file damaged and kept the previous backup.
Message backupKeptMessage(const RegisterFiles& files = {});

// Closing could not write a whole new backup (a full disk, say) and kept the
// previous one; detail is the technical reason, shown on a line of its own.
Message backupNotWrittenMessage(const QString& detail, const RegisterFiles& files = {});

}  // namespace fa
