/*
 * Turns findings about the register file into Message values: text, title and icon. Nothing here
 * shows a message or writes a file, and no state is kept between calls. A caller gets the two file
 * names from registerFilesOf and passes them along with the file state, layout problems or failure
 * detail. The damage and layout messages both end up promising, through nothingWritten, that
 * register and backup stay untouched, so callers must keep that promise.
 */
#include "app/DatabaseNotice.h"

#include <QFileInfo>
#include <QStringList>

#include "register/RegisterLocation.h"

namespace fa {

namespace {

QString nothingWritten(const RegisterFiles& files) {
  return QStringLiteral("程序不会改写数据库，也不会更新备份 %1。").arg(files.backup);
}

// The meaning of found depends on the kind: a row count for TooFewRows, but the number of the
// offending row for UnreadableText.
QString problemText(const LayoutProblem& problem) {
  const QString table = QString::fromStdString(problem.table);
  switch (problem.kind) {
    case LayoutProblem::Kind::MissingTable:
      return QStringLiteral("缺少“%1”表，或该表无法读出").arg(table);
    case LayoutProblem::Kind::TooFewRows:
      if (problem.found == 0) return QStringLiteral("“%1”表没有数据").arg(table);
      // With found 4 and expected 6 for 部门 this reads “部门”表只有 4 行，应有 6 行.
      return QStringLiteral("“%1”表只有 %2 行，应有 %3 行")
          .arg(table)
          .arg(problem.found)
          .arg(problem.expected);
    case LayoutProblem::Kind::MissingColumn:
      return QStringLiteral("“%1”表缺少“%2”列").arg(table, QString::fromStdString(problem.column));
    case LayoutProblem::Kind::MisplacedDepartments:
      return QStringLiteral("“%1”表的第 10 到 15 列不是六个部门的列").arg(table);
    case LayoutProblem::Kind::UnreadableText:
      return QStringLiteral("“%1”表第 %2 行有无法识别的文字（不是 GBK 编码），显示为 �")
          .arg(table)
          .arg(problem.found);
  }
  // Reached only by a value outside the cases above; without a default label the compiler can warn
  // when a new Kind is not handled.
  return {};
}

}  // namespace

RegisterFiles registerFilesOf(const QString& databasePath) {
  return {QFileInfo(databasePath).fileName(),
          QFileInfo(QString::fromStdString(backupPathOf(databasePath.toStdString()))).fileName()};
}

Message fileStateMessage(FileState state, const RegisterFiles& files) {
  switch (state) {
    case FileState::Locked:
      return {QStringLiteral("数据库正被其他程序使用，请稍后再试！"), QStringLiteral("数据库忙"),
              MessageIcon::Exclamation};
    case FileState::Damaged:
      return {QStringLiteral("数据库文件 %1 已损坏，部分内容无法读出！").arg(files.database) +
                  nothingWritten(files) +
                  QStringLiteral("可在关闭程序后用备份 %1 替换它。").arg(files.backup),
              QStringLiteral("数据库损坏"), MessageIcon::Stop};
    case FileState::Healthy:
      return {QStringLiteral("数据库中缺少“密码”表，无法核对口令！"),
              QStringLiteral("数据库不完整"), MessageIcon::Exclamation};
    // Both states leave the switch and share the general message below.
    case FileState::Missing:
    case FileState::NotADatabase:
      break;
  }
  return {QStringLiteral("数据库文件无法打开，可能已损坏或不是数据库文件！"),
          QStringLiteral("不能打开数据库"), MessageIcon::Exclamation};
}

Message layoutMessage(const std::vector<LayoutProblem>& problems, const RegisterFiles& files) {
  if (problems.empty()) return {QString()};
  QStringList lines;
  for (const LayoutProblem& problem : problems)
    lines << QStringLiteral("· ") + problemText(problem);
  return {QStringLiteral("数据库 %1 缺少程序需要的内容：\n").arg(files.database) +
              lines.join(QLatin1Char('\n')) + QStringLiteral("\n缺少的内容显示为空。") +
              nothingWritten(files),
          QStringLiteral("数据库不完整"), MessageIcon::Exclamation};
}

Message ignoredDisposalsMessage(const std::vector<IgnoredDisposal>& ignored) {
  // Unlike layoutMessage, an empty list still yields a message, so call this only when rows were
  // ignored.
  return {QString::fromStdString(ignoredDisposalsText(ignored)) +
              QStringLiteral("。\n这些行不改变任何数字，资产按未处置显示。"),
          QStringLiteral("资产处置"), MessageIcon::Information};
}

Message backupKeptMessage(const RegisterFiles& files) {
  return {QStringLiteral("数据库文件 %1 已损坏，备份 %2 保持原样，未被覆盖。")
              .arg(files.database, files.backup),
          QStringLiteral("数据库损坏"), MessageIcon::Stop};
}

Message backupNotWrittenMessage(const QString& detail, const RegisterFiles& files) {
  // Both values go in with one arg call, so a percent sign followed by a digit inside detail is
  // not taken for a placeholder.
  return {QStringLiteral("备份文件 %1 未能更新，原来的备份保持原样，未被覆盖。"
                         "磁盘可能已满或无法写入，请腾出空间后再关闭一次程序。\n（%2）")
              .arg(files.backup, detail),
          QStringLiteral("备份失败"), MessageIcon::Exclamation};
}

}  // namespace fa
