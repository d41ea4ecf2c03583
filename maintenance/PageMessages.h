#pragma once
// What the maintenance pages tell the user, and the checks they share.
//
// Every refusal is told before anything is written, so a refused operation
// leaves the database exactly as it was. Messages go through the session's
// messenger over the host's dialog parent.

#include <QString>

#include "register/AssetRules.h"
#include "register/Outcome.h"
#include "ui/Messenger.h"

class QLineEdit;

namespace fa {

class ScheduleHost;

// Shows a message and returns the answer.
Answer tell(ScheduleHost& host, const Message& message);

// "数据没有填写完整！": a required field of the record page is empty.
Message incompleteMessage();

// A field holds a character that the database's GBK texts cannot carry (an
// emoji, say); caption names the field as its page does ("资产名称").
Message unencodableMessage(const QString& caption);
// A free text (the name, a note) that the register's rules refuse
// (textFault): a control character or more characters than the field takes;
// the unencodable message for a character the file cannot hold.
Message textFaultMessage(const QString& caption, FieldFault fault, std::size_t maxChars);

// A confirmed write that did not reach the file: another running copy held
// the database past the busy timeout, or the file cannot be written.
Message notWrittenMessage();

// The asset a modify or delete names is no longer stored under that name:
// another running copy deleted or renamed it after this one showed it.
// outcome says what did not happen ("修改未保存").
Message assetGoneMessage(const QString& outcome);

// Another asset has the name typed.
Message duplicateNameMessage();

// The category's years of use is not a positive whole number.
Message badYearsMessage(const QString& category);

// A file another tool wrote may hold several assets of one name, which a
// modify by name cannot tell apart.
Message nameNotUniqueMessage(const QString& name, int rows);

// What the message of a failed operation names: the asset, the category, and
// what did not happen ("修改未保存") when the asset was gone.
struct OutcomeContext {
  QString name;
  QString category;
  QString undone;
};

// The one way a page tells the user why an operation of the register did not
// happen: the message of the outcome's failure, filled from the context.
Message outcomeMessage(const Outcome& outcome, const OutcomeContext& context = {});

// True when every character of text has a GBK form.
bool isEncodable(const QString& text);

// When the text of edit cannot be stored, says so, puts the focus on edit and
// returns false.
bool checkEncodable(ScheduleHost& host, QLineEdit* edit, const QString& caption);

}  // namespace fa
