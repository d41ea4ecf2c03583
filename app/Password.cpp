#include "app/Password.h"

#include "app/DatabaseNotice.h"
#include "ui/Session.h"
#include "register/Settings.h"
#include "store/DatabaseCheck.h"
#include "store/Rc4.h"

namespace fa {

namespace {

bool readStoredPassword(Session& session) {
  if (!session.openDatabase()) return false;
  return storedPassword(session.assetRegister, session.storedPassword).ok();
}

}  // namespace

LoginCheck checkPassword(Session& session, const QString& typed) {
  if (!readStoredPassword(session)) return LoginCheck::DatabaseUnreadable;
  return decipherPassword(session.storedPassword) == typed.toStdString() ? LoginCheck::Match
                                                                         : LoginCheck::Mismatch;
}

Message unreadableDatabaseMessage(const Session& session) {
  // The failed read has already waited for any lock; the check need not wait again.
  return fileStateMessage(checkFile(session.databasePath().toStdString(), 0),
                          registerFilesOf(session.databasePath()));
}

PasswordChange changePassword(Session& session, const QString& oldPassword,
                              const QString& newPassword, const QString& confirmation) {
  using Result = PasswordChange::Result;
  if (!readStoredPassword(session)) return {Result::NotStored, unreadableDatabaseMessage(session)};
  if (decipherPassword(session.storedPassword) != oldPassword.toStdString()) {
    return {Result::WrongOldPassword,
            {QStringLiteral("口令错误！"), QStringLiteral("失败"), MessageIcon::Stop}};
  }
  if (newPassword.isEmpty()) {
    return {Result::BadNewPassword,
            {QStringLiteral("新口令不能为空！"), QStringLiteral("错误"), MessageIcon::Information}};
  }
  if (newPassword != confirmation) {
    return {Result::BadNewPassword,
            {QStringLiteral("新口令不一致！"), QStringLiteral("提醒："), MessageIcon::Exclamation}};
  }
  const std::optional<Bytes> enciphered = encipherPassword(newPassword.toStdString());
  if (!enciphered) {
    return {Result::BadNewPassword,
            {QStringLiteral("新口令含有无法保存的字符，请换用其他字符！"), QStringLiteral("错误"),
             MessageIcon::Exclamation}};
  }
  session.openDatabase();
  if (!storePassword(session.assetRegister, *enciphered).ok()) {
    return {
        Result::NotStored,
        {QStringLiteral("修改口令失败!"), QStringLiteral("未知错误"), MessageIcon::Information}};
  }
  return {Result::Stored,
          {QStringLiteral("口令修改成功！"), QStringLiteral("修改成功"), MessageIcon::Information}};
}

}  // namespace fa
