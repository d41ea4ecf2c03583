#include "maintenance/PastMonthQuestions.h"

#include <algorithm>
#include <vector>

#include "register/Amount.h"
#include "register/AssetPlans.h"
#include "register/Assets.h"
#include "register/ClosedMonths.h"
#include "register/Disposals.h"
#include "register/Register.h"
#include "register/StoredAsset.h"
#include "schedule/ChangedMonths.h"

namespace fa {

namespace {

// "处置“打印机”将改变 2024年4月 起已过月份的折旧数字，确定要保存此处置吗？"
Message pastMonthQuestion(const QString& write, const Date& month, const QString& ask) {
  return {QStringLiteral("%1将改变 %2年%3月 起已过月份的折旧数字，%4")
              .arg(write)
              .arg(month.year)
              .arg(month.month)
              .arg(ask),
          QStringLiteral("系统提问"), MessageIcon::Question, MessageButtons::YesNo, Answer::No};
}

QString qt(const std::string& text) { return QString::fromStdString(text); }

// The first month already past whose figures a write changes: closed months
// never change, so a change reaches back at most to the first open month.
std::optional<Date> pastOpenMonth(Register& reg, std::optional<Date> first) {
  if (first) {
    if (const std::optional<ClosedPeriod> last = lastClosedPeriod(reg.db())) {
      first = std::max(*first, monthAfter(last->month));
    }
  }
  return pastMonth(first, reg.today());
}

}  // namespace

std::optional<Message> pastModifyQuestion(Register& reg, const std::string& picked,
                                          const AssetFields& fields) {
  StoredAsset stored;
  if (!readStoredAsset(reg, picked, stored).ok()) return std::nullopt;
  // A list that cannot be read leaves each grid its own category name.
  std::vector<std::string> categories;
  readCategoryNames(reg, categories);
  LineBasis before{listingGrids(stored.category, categories),
                   stored.received,
                   stored.start,
                   numberOfText(stored.cost),
                   numberOfText(stored.monthly),
                   stored.department};
  LineBasis after{listingGrids(fields.category, categories),
                  fields.received.value_or(kUnreadableDate),
                  fields.start.value_or(kUnreadableDate),
                  numberOfText(fields.cost),
                  before.monthly,
                  fields.department};
  // The plan it is charged by, and the one the modify gives it.
  AssetPlan plan;
  if (readAssetPlan(reg, picked, plan).ok()) {
    before.plan = plan;
    after.plan = fields.plan.value_or(plan);
  }
  // The monthly amount the modify itself would write.
  if (const std::optional<double> monthly = rewrittenMonthly(reg, stored, fields)) {
    after.monthly = *monthly;
  }
  Disposal disposal;
  std::optional<Date> disposed;
  if (readDisposal(reg, picked, disposal).ok() && !disposal.name.empty()) {
    disposed = disposal.month;
  }
  const std::optional<Date> first =
      pastOpenMonth(reg, firstMonthChangedByModify(before, after, disposed));
  if (!first) return std::nullopt;
  return pastMonthQuestion(QStringLiteral("修改“%1”").arg(qt(picked)), *first,
                           QStringLiteral("确认要保存修改后的数据吗？"));
}

std::optional<Message> pastDisposalQuestion(Register& reg, const std::string& name,
                                            const std::optional<Date>& before, const Date& after) {
  Date receipt;
  Date start;
  if (!readAssetDates(reg, name, receipt, start).ok()) return std::nullopt;
  if (after.year * 12 + after.month < receipt.year * 12 + receipt.month) return std::nullopt;
  const std::optional<Date> first = pastOpenMonth(reg, firstMonthChangedByDisposal(before, after));
  if (!first) return std::nullopt;
  return pastMonthQuestion(QStringLiteral("处置“%1”").arg(qt(name)), *first,
                           QStringLiteral("确定要保存此处置吗？"));
}

std::optional<Message> pastUndoQuestion(Register& reg, const std::string& name,
                                        const Date& disposed) {
  const std::optional<Date> first =
      pastOpenMonth(reg, firstMonthChangedByDisposal(disposed, std::nullopt));
  if (!first) return std::nullopt;
  return pastMonthQuestion(QStringLiteral("撤销“%1”的处置").arg(qt(name)), *first,
                           QStringLiteral("确定要撤销吗？"));
}

}  // namespace fa
