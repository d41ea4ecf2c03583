#pragma once
// The rules an asset's typed fields must meet before the register stores
// them: those of the record page (添加, 修改), and of every other way in (an
// import), so that no way in lets through what another refuses. Every field
// is required, 计提日期 too: rows other tools stored without one keep their
// reading (the earliest date), but no new write makes such a row.
//
// The register itself still checks what only the file can tell (the
// category's years of use, a name another asset has) inside the write's
// transaction. Pure, thread-safe.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "register/Assets.h"

namespace fa {

// The typed fields, in the record page's order.
enum class AssetField { Category, Received, Start, Name, Quantity, Cost, Department };

enum class FieldFault {
  Missing,           // a field is empty (every one is required), or the department is not 1 to 6
  BadDate,           // not a date written as 2010年9月17日 (typedDateText gives that form)
  NoSuchDay,         // written so, but not a day of the calendar (2010年2月30日)
  YearOutOfRange,    // written so, but its year is before 100 (the calendar kept starts there)
  NotQuantity,       // not a whole number of one to nine digits
  NotCost,           // not an amount as typedAmount gives it: up to twelve digits, two decimals
  NotStorable,       // text the register's file cannot hold (it stores GBK)
  ControlCharacter,  // a text holding a control character (NUL, tab, newline, escape, ...)
  TooLong,           // a text longer than its field takes (kMaxNameChars, kMaxNoteChars)
};

// The longest texts the register takes, in characters: an asset's name (a
// name is read on one line of the grid, the list and the log) and a
// disposal's note.
inline constexpr std::size_t kMaxNameChars = 100;
inline constexpr std::size_t kMaxNoteChars = 200;

// What keeps a free text (a name, a note) out of the register: a control
// character (C0, DEL or C1; each would split the lines of a list or reach a
// terminal as a command), more than maxChars characters, or a character the
// file cannot hold. Checked in that order; nothing when it may be stored.
std::optional<FieldFault> textFault(std::string_view text, std::size_t maxChars);

// The reason a textFault gives, in the words the lists and messages use
// ("含有控制字符（如换行、制表符）"); empty for any other fault.
std::string textFaultReason(FieldFault fault, std::size_t maxChars);

struct FieldProblem {
  AssetField field;
  FieldFault fault;

  friend bool operator==(const FieldProblem&, const FieldProblem&) = default;
};

// Every problem of the fields in the order the record page tells them: the
// empty required fields first, then the two dates, the two numbers, and last
// the texts the file cannot hold. Empty when the fields may be stored. The
// fields are checked in the form the register stores: every way in first
// turns what was typed into it with typedDateText (DateText.h) and
// typedAmount (Amount.h), so that all of them take the same texts.
std::vector<FieldProblem> fieldProblems(const TypedAsset& typed);

// The fields as the register's writes take them, of typed fields that have no
// problems: the dates read as dates, every other field as it is.
AssetFields assetFieldsOf(const TypedAsset& typed);

// True for a date written in full with its units, year of one to four digits,
// month and day of one or two (2010年9月17日), whatever the day.
bool isWrittenInFull(std::string_view date);

// The one rule for a month a person types or a list holds (处置月份, 期初月份):
// 2024-05, 2024/5, 2024.5 or 2024年5月, or a date of that month in the forms
// typedDateText takes; its first day, or none.
std::optional<Date> typedMonth(std::string_view text);

}  // namespace fa
