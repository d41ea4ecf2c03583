#pragma once
// The login password kept enciphered in table 密码: checking a typed password
// and changing it.

#include <QString>

#include "ui/Messenger.h"

namespace fa {

struct Session;

enum class LoginCheck { Match, Mismatch, DatabaseUnreadable };

// Opens test.sdb, reads 密码.口令 of the first row into session.storedPassword
// (a failed read leaves it as it was) and compares its deciphered text with
// typed, exactly. An absent row therefore compares against the previous
// value, empty at first. A file that SQLite cannot open as a database, or
// whose table 密码 cannot be read (damaged, locked, absent), admits nobody:
// DatabaseUnreadable.
LoginCheck checkPassword(Session& session, const QString& typed);

// What the login window says when test.sdb or its table 密码 cannot be read:
// locked by another program, damaged, or no database at all.
Message unreadableDatabaseMessage(const Session& session);

// What a password change came to, and the message to show: the first failed
// check, the write failure, or the success message (which never shows the
// password).
struct PasswordChange {
  enum class Result { Stored, WrongOldPassword, BadNewPassword, NotStored };
  Result result;
  Message message;
};

// Changes the password after checking the old one and the new one twice, in
// that order.
PasswordChange changePassword(Session& session, const QString& oldPassword,
                              const QString& newPassword, const QString& confirmation);

}  // namespace fa
