/*
 * Builds one grid of code and title boxes from the account map read at construction, and writes it
 * back only through store(). A single index ties the two together: the debit places come first and
 * kCreditBox last, so m_codes, m_titles and m_map.debit must keep the same order. store() fills a
 * second map from the boxes, checks it, compares it with m_map, asks, writes, and sets m_outcome
 * before it accepts.
 */
#include "maintenance/AccountsDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "maintenance/PageMessages.h"
#include "maintenance/ScheduleHost.h"
#include "ui/Session.h"

namespace fa {

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// One past the last debit place, hence the extra element in the box arrays. With seven debit
// places it is index 7, whose boxes are named 科目代码8 and 科目名称8.
constexpr int kCreditBox = kDebitAccountCount;

}  // namespace

AccountsDialog::AccountsDialog(ScheduleHost& host, QWidget* parent)
    : QDialog(parent), m_host(host) {
  setObjectName(QStringLiteral("折旧科目"));
  setWindowTitle(QStringLiteral("折旧科目"));
  Session& session = m_host.session();
  session.openDatabase();
  // The outcome is kept until the buttons exist: the grid is built even after a failed read, and
  // only m_store depends on it.
  const Outcome read = readAccountMap(session.assetRegister, m_map);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("部门"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("科目代码"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("科目名称"), this), 0, 2);
  // Codes are digits; the register says so in words when a pasted one is not.
  auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,20}")),
                                                 this);
  // Grid row 0 holds the captions and the object names count from 1, so box 3 stands in row 4 as
  // 科目代码4.
  for (int box = 0; box <= kCreditBox; ++box) {
    const bool credit = box == kCreditBox;
    const LedgerAccount& account = credit ? m_map.credit : m_map.debit[box];
    auto* name = new QLabel(credit ? QStringLiteral("贷方（累计折旧）") : qt(m_map.names[box]), this);
    m_codes[box] = new QLineEdit(qt(account.code), this);
    m_codes[box]->setObjectName(QStringLiteral("科目代码%1").arg(box + 1));
    m_codes[box]->setValidator(digits);
    m_titles[box] = new QLineEdit(qt(account.title), this);
    m_titles[box]->setObjectName(QStringLiteral("科目名称%1").arg(box + 1));
    m_titles[box]->setMinimumWidth(160);
    name->setBuddy(m_codes[box]);
    grid->addWidget(name, box + 1, 0);
    grid->addWidget(m_codes[box], box + 1, 1);
    grid->addWidget(m_titles[box], box + 1, 2);
  }
  auto* note = new QLabel(
      QStringLiteral("凭证借记各部门的折旧费用，贷记累计折旧；未分配是没有计入任何部门的折旧。"), this);
  note->setWordWrap(true);
  m_store = new QPushButton(QStringLiteral("保存"), this);
  m_store->setObjectName(QStringLiteral("保存科目"));
  m_store->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("取消科目"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_store);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(note);
  layout->addLayout(buttons);

  // Nothing read, nothing to store over.
  m_store->setEnabled(read.ok());
  connect(m_store, &QPushButton::clicked, this, &AccountsDialog::store);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Works on a copy, so a refusal, a No or a failed write leaves m_map as read and the boxes as
// typed; the next click starts again from the boxes.
void AccountsDialog::store() {
  Messenger& messenger = *m_host.session().messenger;
  AccountMap typed = m_map;
  for (int box = 0; box <= kCreditBox; ++box) {
    LedgerAccount& account = box == kCreditBox ? typed.credit : typed.debit[box];
    // Trimmed before the check and the comparison, so a box of blanks counts as empty.
    account = {m_codes[box]->text().trimmed().toStdString(),
               m_titles[box]->text().trimmed().toStdString()};
    if (const std::string fault = accountFault(account); !fault.empty()) {
      const QString whose =
          box == kCreditBox ? QStringLiteral("贷方") : qt(m_map.names[box]);
      messenger.show(this, {whose + QStringLiteral("的") + qt(fault), QStringLiteral("注意："),
                            MessageIcon::Exclamation});
      // The field is told from the opening words of the fault, so rewording a code fault in
      // accountFault would send the focus to the title box.
      QLineEdit* field = fault.starts_with("科目代码") ? m_codes[box] : m_titles[box];
      field->setFocus();
      field->selectAll();
      return;
    }
  }
  // Nothing changed: closes without a question, and m_outcome stays empty.
  if (typed == m_map) {
    reject();
    return;
  }
  if (messenger.show(this, confirmSaveQuestion()) != Answer::Yes) return;
  const Outcome stored = storeAccountMap(m_host.session().assetRegister, typed);
  if (!stored.ok()) {
    messenger.show(this, outcomeMessage(stored));
    return;
  }
  m_outcome = QStringLiteral("折旧科目已保存（%1 项）").arg(stored.rows);
  accept();
}

}  // namespace fa
