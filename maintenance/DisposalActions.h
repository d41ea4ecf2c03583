#pragma once
// The context menu's 资产处置… and 撤销处置 on an asset line of the visible
// grid, and the disposal shown beside a picked line's life status.
//
// 资产处置… opens a small dialog (处置月份, 处置方式, 处置收入, 备注) with the
// asset's disposal, or the month on screen and 出售 for a new one; its 确定
// checks the fields as the record page checks its own (a month before the
// asset's receipt, proceeds that are no amount, a bad note: the box named in
// the message; the dialog stays open with that box focused and everything
// typed kept), and what it returns is stored through the register,
// which also logs it. A disposal or an undo that changes the figures of months
// already past asks first (PastMonthQuestions.h). The schedule is recomputed
// for the month on screen and stays on the category shown; the status line
// says what happened.

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "register/Disposals.h"

class QWidget;

namespace fa {

class Register;
class Schedule;
class ScheduleHost;

// Tells what keeps a typed disposal from being stored (the message's parent
// is `dialog`) and names the field at fault by its objectName; empty when
// nothing does.
using DisposalCheck = std::function<QString(QWidget* dialog, const Disposal& typed)>;

class DisposalActions {
 public:
  // Asks for a disposal of the named asset starting from `initial`; nothing
  // when cancelled. The window's dialog by default; tests answer it.
  using Asker = std::function<std::optional<Disposal>(const Disposal& initial)>;

  explicit DisposalActions(ScheduleHost& host);

  void setAsker(Asker asker) { m_ask = std::move(asker); }

  void disposeAtCursor();
  void undoAtCursor();
  // The asset at the cursor of the visible grid has a disposal (撤销处置 is
  // offered only then).
  bool cursorOnDisposedAsset();
  // The name of the asset at the cursor of the visible grid: the line the
  // context menu was opened on (a right press picks it). Empty when the
  // cursor is on no asset line.
  std::string assetAtCursor();

  // "已于2011年5月出售" for a disposed asset, else empty.
  static QString disposedText(Register& reg, const std::string& name);
  // Why row r of grid g shows what it shows (Schedule::explainRow), with the
  // asset's disposal looked up in the register; empty for every row that is
  // not an asset line.
  static QString explainedRow(Register& reg, const Schedule& schedule, int g, int row);

  // The check of the dialog's fields (a DisposalCheck).
  QString toldFault(QWidget* parent, const Disposal& typed);

 private:
  void showChange(const QString& outcome);

  ScheduleHost& m_host;
  Asker m_ask;
};

// The dialog itself (资产处置: and the asset's name, whole): four fields and
// 确定 / 取消. Tab goes from field to field. 确定 closes it only when `check`
// finds no fault.
std::optional<Disposal> askForDisposal(QWidget* parent, const Disposal& initial,
                                       const DisposalCheck& check);

}  // namespace fa
