#include "maintenance/DisposalActions.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>

#include "maintenance/PageMessages.h"
#include "maintenance/PastMonthQuestions.h"
#include "maintenance/ScheduleHost.h"
#include "register/Assets.h"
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

// Room beside a window's title for its icon and the frame's buttons.
constexpr int kTitleFrameRoom = 140;

// The month box of the dialog: Tab leaves it for the next field instead of
// stepping from its year to its month (the arrow keys and a click still pick
// either part).
class MonthBox final : public QDateEdit {
 public:
  using QDateEdit::QDateEdit;

 protected:
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

}  // namespace

std::optional<Disposal> askForDisposal(QWidget* parent, const Disposal& initial,
                                       const DisposalCheck& check) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("资产处置"));
  const QString title = QStringLiteral("资产处置：%1").arg(QString::fromStdString(initial.name));
  dialog.setWindowTitle(title);
  auto* month = new MonthBox(QDate(initial.month.year, initial.month.month, 1), &dialog);
  month->setObjectName(QStringLiteral("处置月份"));
  month->setDisplayFormat(QStringLiteral("yyyy年M月"));
  auto* way = new QComboBox(&dialog);
  way->setObjectName(QStringLiteral("处置方式"));
  for (const char* w : kDisposalWays) way->addItem(QString::fromUtf8(w));
  way->setCurrentText(QString::fromStdString(initial.way));
  auto* proceeds = new QLineEdit(QString::fromStdString(initial.proceeds), &dialog);
  proceeds->setObjectName(QStringLiteral("处置收入"));
  auto* note = new QLineEdit(QString::fromStdString(initial.note), &dialog);
  note->setObjectName(QStringLiteral("备注"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  auto typed = [&] {
    const QDate chosen = month->date();
    return Disposal{initial.name,
                    {chosen.year(), chosen.month(), 1},
                    way->currentText().toStdString(),
                    proceeds->text().trimmed().toStdString(),
                    note->text().toStdString()};
  };
  // A fault is told while the dialog stays open, with the field at fault
  // focused and everything typed kept.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    const QString fault = check ? check(&dialog, typed()) : QString();
    if (fault.isEmpty()) {
      dialog.accept();
    } else if (auto* field = dialog.findChild<QWidget*>(fault)) {
      field->setFocus(Qt::OtherFocusReason);
      if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
      if (auto* box = qobject_cast<QAbstractSpinBox*>(field)) box->selectAll();
    }
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* form = new QFormLayout(&dialog);
  form->addRow(QStringLiteral("处置月份"), month);
  form->addRow(QStringLiteral("处置方式"), way);
  form->addRow(QStringLiteral("处置收入"), proceeds);
  form->addRow(QStringLiteral("备注"), note);
  form->addRow(buttons);
  // Wide enough for the title to show whole beside the frame's buttons,
  // however long the asset's name (up to the screen's width).
  const int titleWidth = QFontMetrics(dialog.font()).horizontalAdvance(title) + kTitleFrameRoom;
  const int screenWidth = dialog.screen()->availableGeometry().width();
  dialog.setMinimumWidth(std::min(std::max(dialog.sizeHint().width(), titleWidth), screenWidth));
  month->setFocus(Qt::OtherFocusReason);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return typed();
}

DisposalActions::DisposalActions(ScheduleHost& host)
    : m_host(host), m_ask([this](const Disposal& initial) {
        return askForDisposal(
            m_host.dialogParent(), initial,
            [this](QWidget* dialog, const Disposal& typed) { return toldFault(dialog, typed); });
      }) {}

QString DisposalActions::toldFault(QWidget* parent, const Disposal& typed) {
  Messenger& messenger = *m_host.session().messenger;
  // The fields in their order. The register checks the month again when it
  // stores (the asset may have changed meanwhile).
  Date received = kUnreadableDate, start = kUnreadableDate;
  if (readAssetDates(m_host.session().assetRegister, typed.name, received, start).ok() &&
      received != kUnreadableDate &&
      Date{typed.month.year, typed.month.month, 1} < Date{received.year, received.month, 1}) {
    messenger.show(parent, beforeReceiptMessage());
    return QStringLiteral("处置月份");
  }
  // The proceeds are read as an import reads them, and kept as written.
  if (!typed.proceeds.empty() && !isProceeds(typed.proceeds)) {
    messenger.show(parent, badProceedsMessage());
    return QStringLiteral("处置收入");
  }
  if (const std::optional<FieldFault> fault = textFault(typed.note, kMaxNoteChars)) {
    messenger.show(parent, textFaultMessage(QStringLiteral("备注"), *fault, kMaxNoteChars));
    return QStringLiteral("备注");
  }
  return {};
}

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
  if (readDisposal(session.assetRegister, name, initial).ok() && !initial.name.empty()) {
    disposedBefore = initial.month;
  } else {
    const Date shown = m_host.selectedDate();
    initial = {name, {shown.year, shown.month, 1}, kDisposalWays.front(), {}, {}};
  }
  const std::optional<Disposal> typed = m_ask(initial);
  if (!typed) return;
  const QString asset = QString::fromStdString(name);
  // The window's dialog has checked what it returns; any other asker's
  // answer is checked here.
  if (!toldFault(m_host.dialogParent(), *typed).isEmpty()) return;
  // A disposal dated back, or moved, changes months already past: asked first.
  if (const std::optional<Message> question =
          pastDisposalQuestion(session.assetRegister, name, disposedBefore, typed->month)) {
    if (tell(m_host, *question) != Answer::Yes) {
      m_host.showOutcome(QStringLiteral("处置未保存：%1").arg(asset));
      return;
    }
  }
  session.openDatabase();
  const Outcome stored = disposeAsset(session.assetRegister, *typed);
  if (stored.failure == Outcome::Failure::BadDisposal) {
    tell(m_host, beforeReceiptMessage());
    return;
  }
  showChange(stored.ok() ? QStringLiteral("处置成功：%1（%2）")
                               .arg(asset, QString::fromStdString(disposalText(*typed)))
                         : QStringLiteral("处置未保存：%1").arg(asset));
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
