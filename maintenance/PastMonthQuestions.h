#pragma once
// The question asked before a write that changes the figures of months
// already past: a back-dated disposal or its undo, a modify of an asset
// whose lines in earlier months change. It names the asset and the earliest
// month whose figures change (ChangedMonths.h); "past" is before the month of
// the register's today, and never a closed month (closed months do not
// change: the first open month is the earliest named). Answered No, the
// write does not happen.
//
// Each function reads what it compares from the register and returns no
// question when no month already past changes, or when what the asset holds
// now cannot be read (the write that follows fails and says so itself).
// Every question is Yes/No with No the default, titled 系统提问.

#include <QString>
#include <optional>
#include <string>

#include "register/DateText.h"
#include "ui/Messenger.h"

namespace fa {

class Register;
struct AssetFields;

// Before the asset now named `picked` takes the fields. It merges the
// modify's own question: "修改“笔记本电脑”将改变 2024年1月 起已过月份的折旧数字，
// 确认要保存修改后的数据吗？".
std::optional<Message> pastModifyQuestion(Register& reg, const std::string& picked,
                                          const AssetFields& fields);

// Before the asset's disposal month goes from `before` (none: not disposed
// of) to `after`. A month before the asset's receipt asks nothing: the
// register refuses it and that is told.
std::optional<Message> pastDisposalQuestion(Register& reg, const std::string& name,
                                            const std::optional<Date>& before, const Date& after);

// Before the disposal of the asset in month `disposed` is undone.
std::optional<Message> pastUndoQuestion(Register& reg, const std::string& name,
                                        const Date& disposed);

}  // namespace fa
