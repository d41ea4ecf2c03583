#pragma once
// Files the windows write under fixed names beside the program (the month's
// workbook, the month-end workbooks): each such write is asked about first
// when it would replace a file, and its file is then opened with the
// desktop's own application; when that cannot be done, the window says where
// the file lies, so that the user can open it by hand.
//
// Called on the user-interface thread. A name the user picks in a save
// dialog needs none of this: the dialog asks itself.

#include <QString>
#include <functional>

#include "ui/Messenger.h"

class QUrl;
class QWidget;

namespace fa {

struct Session;

// "文件“…”已存在，确定要替换它吗？": Yes/No, No the default.
Message replaceFileQuestion(const QString& path);
// The file was written but the desktop could not open it; says where it lies.
Message notOpenedMessage(const QString& path, const QString& title);

// True when nothing lies at path, or the user answers Yes to replacing it.
bool mayReplace(Session& session, QWidget* parent, const QString& path);

// Opens the written file through the session's opener. When the opener
// cannot start, or starts and fails later, notOpenedMessage is shown over
// parent (later: only while parent still exists), titled as the export.
void openWrittenFile(Session& session, QWidget* parent, const QString& path, const QString& title);

// The program's opener of files and web pages (Session::openExternally):
// the desktop's launcher xdg-open, run and watched, so that a launcher that
// finds no application for the file and ends in failure calls failedLater,
// on this thread, when it ends. Without xdg-open, or without failedLater,
// QDesktopServices opens the address and no later failure is known. False
// when nothing could be started.
bool openWithDesktop(const QUrl& url, const std::function<void()>& failedLater);

}  // namespace fa
