#include "maintenance/PageMessages.h"

#include <QLineEdit>

#include "maintenance/ScheduleHost.h"
#include "store/GbkCodec.h"
#include "ui/Session.h"

namespace fa {

Answer tell(ScheduleHost& host, const Message& message) {
  return host.session().messenger->show(host.dialogParent(), message);
}

Message incompleteMessage() {
  return {QStringLiteral("数据没有填写完整！"), QStringLiteral("注意："), MessageIcon::Exclamation};
}

Message unencodableMessage(const QString& caption) {
  return {QStringLiteral("%1中有本系统无法保存的字符（如表情符号）！请修改后再保存。").arg(caption),
          QStringLiteral("注意："), MessageIcon::Exclamation};
}

Message textFaultMessage(const QString& caption, FieldFault fault, std::size_t maxChars) {
  switch (fault) {
    case FieldFault::ControlCharacter:
      return {QStringLiteral("%1中有控制字符（如换行、制表符）！请修改后再保存。").arg(caption),
              QStringLiteral("注意："), MessageIcon::Exclamation};
    case FieldFault::TooLong:
      return {QStringLiteral("%1太长！最多 %2 个字符，请修改后再保存。")
                  .arg(caption)
                  .arg(static_cast<qulonglong>(maxChars)),
              QStringLiteral("注意："), MessageIcon::Exclamation};
    default:
      return unencodableMessage(caption);
  }
}

Message notWrittenMessage() {
  return {
      QStringLiteral("数据未能写入数据库！数据库可能正被另一个程序使用或无法写入，请稍后再试。"),
      QStringLiteral("注意："), MessageIcon::Exclamation};
}

Message assetGoneMessage(const QString& outcome) {
  return {QStringLiteral("该资产已不在数据库中（可能已被删除或改名），%1！").arg(outcome),
          QStringLiteral("注意："), MessageIcon::Exclamation};
}

Message duplicateNameMessage() {
  return {QStringLiteral(
              "该资产名称已经存在！请在名称后面加上序号（如:资产名称02 或 资产名称B）以做区别！"),
          QStringLiteral("信息："), MessageIcon::Exclamation};
}

Message badYearsMessage(const QString& category) {
  return {QStringLiteral("资产类别“%1”的有效期限不是正整数，无法计算月折旧额！"
                         "请先在“添加/修改类别”页修改有效期限。")
              .arg(category),
          QStringLiteral("注意："), MessageIcon::Exclamation};
}

Message nameNotUniqueMessage(const QString& name, int rows) {
  return {QStringLiteral("数据库中有%1条名为“%2”的资产记录，无法确定要修改哪一条，修改未保存！")
              .arg(QString::number(rows), name),
          QStringLiteral("注意："), MessageIcon::Exclamation};
}

Message outcomeMessage(const Outcome& outcome, const OutcomeContext& context) {
  using Failure = Outcome::Failure;
  switch (outcome.failure) {
    case Failure::DuplicateName:
      return duplicateNameMessage();
    case Failure::NameNotUnique:
      return nameNotUniqueMessage(context.name, outcome.rows);
    case Failure::AssetGone:
      return assetGoneMessage(context.undone);
    case Failure::BadYearsOfUse:
      return badYearsMessage(context.category);
    case Failure::BadDisposal:
      return {QStringLiteral("资产处置信息有误，未能保存！"), QStringLiteral("注意："),
              MessageIcon::Exclamation};
    case Failure::BadPlan:
    case Failure::MonthClosed:
      return {QString::fromStdString(outcome.detail), QStringLiteral("注意："),
              MessageIcon::Exclamation};
    case Failure::None:
    case Failure::NotRead:
    case Failure::NotWritten:
    case Failure::Stopped:
    case Failure::Damaged:
      break;
  }
  return notWrittenMessage();
}

bool isEncodable(const QString& text) { return gbk::canEncode(text.toStdString()); }

bool checkEncodable(ScheduleHost& host, QLineEdit* edit, const QString& caption) {
  if (isEncodable(edit->text())) return true;
  tell(host, unencodableMessage(caption));
  edit->setFocus();
  return false;
}

}  // namespace fa
