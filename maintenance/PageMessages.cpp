#include "maintenance/PageMessages.h"

#include <QLineEdit>

#include "app/Session.h"
#include "maintenance/ScheduleHost.h"
#include "store/GbkCodec.h"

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

bool isEncodable(const QString& text) { return gbk::canEncode(text.toStdString()); }

bool checkEncodable(ScheduleHost& host, QLineEdit* edit, const QString& caption) {
  if (isEncodable(edit->text())) return true;
  tell(host, unencodableMessage(caption));
  edit->setFocus();
  return false;
}

}  // namespace fa
