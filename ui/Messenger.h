#pragma once
// Message boxes, behind one small interface so that tests can record what the
// user was told and answer the questions.
//
// Every message is application-modal: a fixed text, a title, one icon and
// either OK or Yes/No with a default button. The program shows them through
// QtMessenger; tests pass a recording fake.

#include <QString>

class QWidget;

namespace fa {

enum class MessageIcon { Stop, Question, Exclamation, Information };
enum class MessageButtons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

struct Message {
  QString text;
  QString title = QStringLiteral("信息：");
  MessageIcon icon = MessageIcon::Information;
  MessageButtons buttons = MessageButtons::Ok;
  Answer defaultAnswer = Answer::Ok;

  bool operator==(const Message&) const = default;
};

class Messenger {
 public:
  virtual ~Messenger() = default;
  // Shows the message over parent (may be null) and returns the button pressed.
  virtual Answer show(QWidget* parent, const Message& message) = 0;
};

// Shows real QMessageBox dialogs.
class QtMessenger final : public Messenger {
 public:
  Answer show(QWidget* parent, const Message& message) override;
};

// The question asked before every store of changed master data.
Message confirmSaveQuestion();

}  // namespace fa
