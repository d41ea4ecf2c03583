#pragma once
// What the maintenance pages tell the user, and the checks they share.
//
// Every refusal is told before anything is written, so a refused operation
// leaves the database exactly as it was. Messages go through the session's
// messenger over the host's dialog parent.

#include <QString>

#include "app/Messenger.h"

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

// True when every character of text has a GBK form.
bool isEncodable(const QString& text);

// When the text of edit cannot be stored, says so, puts the focus on edit and
// returns false.
bool checkEncodable(ScheduleHost& host, QLineEdit* edit, const QString& caption);

}  // namespace fa
