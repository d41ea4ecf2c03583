/*
 * Builds a QMessageBox from a Message, blocks until it is closed and turns the pressed button into
 * an Answer.
 */
#include "ui/Messenger.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace fa {

Answer QtMessenger::show(QWidget* parent, const Message& message) {
  QMessageBox box(parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowTitle(message.title);
  box.setText(message.text);
  switch (message.icon) {
    case MessageIcon::Stop: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
  }
  if (message.buttons == MessageButtons::Ok) {
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
  }
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  // The buttons exist only once setStandardButtons has made them, so their texts are set
  // afterwards.
  box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
  box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
  // A default other than No, also the Ok that Message starts with, selects Yes.
  box.setDefaultButton(message.defaultAnswer == Answer::No ? QMessageBox::No : QMessageBox::Yes);
  // Escape or closing the window therefore counts as No.
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

// Return confirms, as Yes is the default, while Escape declines.
Message confirmSaveQuestion() {
  return {QStringLiteral("确认要保存修改后的数据吗？"), QStringLiteral("系统提问"),
          MessageIcon::Question, MessageButtons::YesNo, Answer::Yes};
}

}  // namespace fa
