/*
 * Turns the asset line under the cursor into a disposal stored in, or removed from, the register.
 * Both actions take the name from the cursor, look up the current disposal, ask what has to be
 * asked, open the database just before the write and then refresh the schedule. Cursor and
 * register are read anew on each call; the object itself keeps only the host and the asker, so a
 * test can replace the dialog without touching the checks that follow it. The static functions
 * only look a disposal up and word it for display.
 */
#include "maintenance/DisposalActions.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "maintenance/PageMessages.h"
#include "maintenance/PastMonthQuestions.h"
#include "maintenance/ScheduleHost.h"
#include "register/Register.h"
#include "schedule/RowKinds.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLine.h"
#include "ui/Session.h"

namespace fa {

namespace {

Message badProceedsMessage() {
  return {QStringLiteral("处置收入填写不正确！请填写金额，如 1,200.50。"), QStringLiteral("注意："),
          MessageIcon::Exclamation};
}

Message beforeReceiptMessage() {
  return {QStringLiteral("处置月份填写不正确！处置月份不能早于入厂日期所在的月份。"),
          QStringLiteral("注意："), MessageIcon::Exclamation};
}

Message undoQuestion(const QString& name) {
  return {QStringLiteral("确定撤销“%1”的处置吗？").arg(name), QStringLiteral("撤销处置"),
          MessageIcon::Question, MessageButtons::YesNo, Answer::No};
}

}  // namespace

std::optional<Disposal> askForDisposal(QWidget* parent, const Disposal& initial) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("资产处置"));
  dialog.setWindowTitle(QStringLiteral("资产处置：%1").arg(QString::fromStdString(initial.name)));
  // Only year and month are shown, so the day is fixed at 1 here and again in the result; 15 June
  // 2024 could not be told from 1 June on screen.
  auto* month = new QDateEdit(QDate(initial.month.year, initial.month.month, 1), &dialog);
  month->setObjectName(QStringLiteral("处置月份"));
  month->setDisplayFormat(QStringLiteral("yyyy年M月"));
  auto* way = new QComboBox(&dialog);
  way->setObjectName(QStringLiteral("处置方式"));
  for (const char* w : kDisposalWays) way->addItem(QString::fromUtf8(w));
  // A way that is not in the list leaves the first entry selected, because the box is not
  // editable.
  way->setCurrentText(QString::fromStdString(initial.way));
  auto* proceeds = new QLineEdit(QString::fromStdString(initial.proceeds), &dialog);
  proceeds->setObjectName(QStringLiteral("处置收入"));
  auto* note = new QLineEdit(QString::fromStdString(initial.note), &dialog);
  note->setObjectName(QStringLiteral("备注"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* form = new QFormLayout(&dialog);
  form->addRow(QStringLiteral("处置月份"), month);
  form->addRow(QStringLiteral("处置方式"), way);
  form->addRow(QStringLiteral("处置收入"), proceeds);
  form->addRow(QStringLiteral("备注"), note);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QDate chosen = month->date();
  // The name comes from `initial`, as no field edits it. Proceeds are trimmed, so blanks count as
  // none given; the note is kept exactly as typed.
  return Disposal{initial.name,
                  {chosen.year(), chosen.month(), 1},
                  way->currentText().toStdString(),
                  proceeds->text().trimmed().toStdString(),
                  note->text().toStdString()};
}

DisposalActions::DisposalActions(ScheduleHost& host)
    : m_host(host), m_ask([this](const Disposal& initial) {
        // The parent is fetched at each call, not at construction. The lambda holds `this`, so a
        // copied object would keep using the original.
        return askForDisposal(m_host.dialogParent(), initial);
      }) {}

// The first visible grid whose cursor is on an asset line wins. A grid with its cursor on a total
// does not end the search, and the range check must come before rowKind and text use the row.
std::string DisposalActions::assetAtCursor() {
  Schedule& schedule = m_host.schedule();
  for (int g = 0; g < kScheduleGridCount; ++g) {
    const Grid& grid = schedule.grid(g);
    const int row = grid.cursorRow();
    if (!grid.visible() || row < 0 || row >= grid.rowCount()) continue;
    if (schedule.rowKind(g, row) == RowKind::AssetLine) return grid.text(row, col::kName);
  }
  return {};
}

// A failed read and an asset without a disposal both give the empty text, so cursorOnDisposedAsset
// answers false for both.
QString DisposalActions::disposedText(Register& reg, const std::string& name) {
  Disposal disposal;
  if (!readDisposal(reg, name, disposal).ok() || disposal.name.empty()) return {};
  return QStringLiteral("已于") + QString::fromStdString(disposalText(disposal));
}

QString DisposalActions::explainedRow(Register& reg, const Schedule& schedule, int g, int row) {
  if (schedule.rowKind(g, row) != RowKind::AssetLine) return {};
  Disposal disposal;
  const Outcome read = readDisposal(reg, schedule.grid(g).text(row, col::kName), disposal);
  // A disposal that cannot be read leaves the sentence of the figures.
  const bool disposed = read.ok() && read.rows > 0;
  return QString::fromStdString(schedule.explainRow(g, row, disposed ? &disposal : nullptr));
}

bool DisposalActions::cursorOnDisposedAsset() {
  const std::string name = assetAtCursor();
  return !name.empty() && !disposedText(m_host.session().assetRegister, name).isEmpty();
}

// Called after a failed write too, so the status line and the schedule are renewed whatever the
// outcome.
void DisposalActions::showChange(const QString& outcome) {
  m_host.showOutcome(outcome);
  m_host.chooseShownCategory();
  m_host.recomputeSchedule();
}

void DisposalActions::disposeAtCursor() {
  const std::string name = assetAtCursor();
  if (name.empty()) return;
  Session& session = m_host.session();
  Disposal initial;
  std::optional<Date> disposedBefore;
  // `disposedBefore` is set only when a disposal was found; it lets the later question tell a
  // moved disposal from a new one.
  if (readDisposal(session.assetRegister, name, initial).ok() && !initial.name.empty()) {
    disposedBefore = initial.month;
  } else {
    // The whole struct is replaced, so nothing from a failed read reaches the dialog. With any day
    // of June 2024 on screen, the month becomes 2024-06-01.
    const Date shown = m_host.selectedDate();
    initial = {name, {shown.year, shown.month, 1}, kDisposalWays.front(), {}, {}};
  }
  const std::optional<Disposal> typed = m_ask(initial);
  if (!typed) return;
  const QString asset = QString::fromStdString(name);
  // The proceeds are read as an import reads them, and kept as written.
  if (!typed->proceeds.empty() && !isProceeds(typed->proceeds)) {
    tell(m_host, badProceedsMessage());
    return;
  }
  if (const std::optional<FieldFault> fault = textFault(typed->note, kMaxNoteChars)) {
    tell(m_host, textFaultMessage(QStringLiteral("备注"), *fault, kMaxNoteChars));
    return;
  }
  // A disposal dated back, or moved, changes months already past: asked first.
  if (const std::optional<Message> question =
          pastDisposalQuestion(session.assetRegister, name, disposedBefore, typed->month)) {
    // Declining leaves a line in the status bar, whereas cancelling the dialog leaves no trace.
    if (tell(m_host, *question) != Answer::Yes) {
      m_host.showOutcome(QStringLiteral("处置未保存：%1").arg(asset));
      return;
    }
  }
  session.openDatabase();
  const Outcome stored = disposeAsset(session.assetRegister, *typed);
  // The register itself judges the month against the receipt date, so this fault is known only
  // after the call. It returns before showChange, leaving schedule and status line as they were.
  if (stored.failure == Outcome::Failure::BadDisposal) {
    tell(m_host, beforeReceiptMessage());
    return;
  }
  showChange(stored.ok() ? QStringLiteral("处置成功：%1（%2）")
                               .arg(asset, QString::fromStdString(disposalText(*typed)))
                         : QStringLiteral("处置未保存：%1").arg(asset));
  // The box comes after showChange, so the schedule behind it is already recomputed.
  if (!stored.ok()) tell(m_host, outcomeMessage(stored, {asset, {}, QStringLiteral("处置未保存")}));
}

void DisposalActions::undoAtCursor() {
  const std::string name = assetAtCursor();
  if (name.empty()) return;
  const QString asset = QString::fromStdString(name);
  Session& session = m_host.session();
  // Undone, the asset is listed again after its disposal month: asked about
  // in those words when that month is already past.
  Disposal disposal;
  std::optional<Message> question;
  if (readDisposal(session.assetRegister, name, disposal).ok() && !disposal.name.empty()) {
    question = pastUndoQuestion(session.assetRegister, name, disposal.month);
  }
  // One question is asked, not two: the past-month wording replaces the plain one. If the disposal
  // could not be read, the plain question still appears and undoDisposal decides the outcome.
  if (tell(m_host, question.value_or(undoQuestion(asset))) != Answer::Yes) return;
  session.openDatabase();
  const Outcome undone = undoDisposal(session.assetRegister, name);
  showChange(undone.ok() ? QStringLiteral("已撤销处置：%1").arg(asset)
                         : QStringLiteral("处置未撤销：%1").arg(asset));
  if (!undone.ok()) {
    tell(m_host, outcomeMessage(undone, {asset, {}, QStringLiteral("处置未撤销")}));
  }
}

}  // namespace fa
