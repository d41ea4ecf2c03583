#pragma once
// Why an asset line of a schedule grid shows what it shows, in one sentence a
// bookkeeper understands: the line has not started depreciating yet, has been
// fully depreciated (and since when), has reached its grid's month cap, was
// disposed of this month, or else the figures its amounts come from.
//
// The sentence is made from the line's own texts with the standing the
// evaluation works out (lineStanding), so it never tells another story than
// the figures; amounts are quoted as the grid shows them. It is made on demand
// (a hover, a picked line, the command-line tool's --explain), never by the
// recompute itself. Pure; thread-safe.

#include <cstdint>
#include <string>
#include <string_view>

#include "register/AssetPlans.h"
#include "register/DateText.h"
#include "register/Disposals.h"

namespace fa {

// The texts of an asset line the sentence is made from, and its marking.
struct LineFacts {
  std::string_view startDate;  // column 12, 计提日期 as stored
  std::string_view cost;       // column 2
  std::string_view monthly;    // column 5, as shown
  std::string_view monthly2;   // column 13, 月折旧额2 as stored
  bool marked = false;
};

// The sentence for a line in the month of `selected`, in a grid whose month
// cap is monthCap. disposal: the asset's disposal, or null when it has none;
// it is told only in its own month (from the next month on the asset is not
// listed).
// plan: the asset's own plan and opening balance (null: none), by which the
// sentence then tells the method, the rate and the year's amount.
std::string explainLine(const LineFacts& line, const Date& selected, int monthCap,
                        const Disposal* disposal, const LinePlan* plan = nullptr);

// Where a line stands this month, in short: what a grid shows beside the
// line so that its colour is not the only sign. The same story as
// explainLine's sentence, told in a word.
enum class LineState : std::uint8_t {
  Running,     // depreciated as usual (an unmarked line)
  NotStarted,  // 计提日期 in this month or later: nothing charged yet
  Ended,       // its life is over (or ends with this month's charge)
  AtCap,       // its grid's month cap is reached
  Disposed,    // disposed of this month: charged this once, not listed after
  Abnormal,    // marked for figures that cannot be charged (a bad date or amount)
};

// The state of a line as explainLine tells it, for a line disposed of in
// the selected month or not.
LineState lineState(const LineFacts& line, const Date& selected, int monthCap,
                    bool disposedThisMonth, const LinePlan* plan = nullptr);

// "未计提", "已提足", "满上限", "处置", "异常"; empty for Running.
std::string_view lineStateWord(LineState state);

struct ClosedChange;
struct LineInputs;
struct PostedLine;

// The sentence for a line of a month after the last closed one whose figures
// start from what was closed (closedChange): when and why its plan changed
// ("2025年3月起按新原值 16,000.00 重算：剩余 6 个月，每月 2,000.00。") or what its
// first open month catches up (补提); empty for a month that tells neither (a
// month after the one that caught up). in: the line's inputs before the
// change; posted: the asset's line in the last closed month, or null.
std::string explainClosedChange(const LineFacts& line, const Date& selected,
                                const ClosedChange& change, const LineInputs& in,
                                const PostedLine* posted);

// The sentence for a line of a closed month: what it shows is what was closed.
std::string explainClosedLine(const LineFacts& line, const Date& selected,
                              const std::string& closedAt);

}  // namespace fa
