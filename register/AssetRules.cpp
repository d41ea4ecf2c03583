/*
 * Decides whether the text typed for an asset can be stored, and turns it into the register's
 * values. fieldProblems gathers the faults of the whole asset instead of stopping at the first,
 * and assetFieldsOf then converts without checking again. The small parsers move a shared position
 * forward through the text, and their callers accept it only when it is used up to its end.
 * typedMonth stands apart from the asset and reads a month in several spellings.
 */
#include "register/AssetRules.h"

#include <optional>

#include "register/Amount.h"
#include "register/DateText.h"
#include "store/GbkCodec.h"
#include "store/Schema.h"

namespace fa {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one to `most` digits at pos; false when there are none or more.
bool digits(std::string_view text, std::size_t& pos, std::size_t most) {
  const std::size_t from = pos;
  while (pos < text.size() && isDigit(text[pos])) ++pos;
  // The whole run of digits is taken before its length is judged, so 12345 with a limit of 4 fails
  // instead of passing as 1234 with a 5 left over.
  return pos > from && pos - from <= most;
}

bool unit(std::string_view text, std::size_t& pos, std::string_view what) {
  if (text.substr(pos, what.size()) != what) return false;
  pos += what.size();
  return true;
}

// Empty, or a real day written in full whose stored form has eight digits
// (a year of four).
FieldFault dateFault(std::string_view date, bool& ok) {
  const bool full = isWrittenInFull(date);
  // dateOfText gives kUnreadableDate for a day the calendar lacks.
  const bool real = full && dateOfText(date) != kUnreadableDate;
  // The returned fault counts only when ok is false. An empty date passes here because
  // fieldProblems reports it as Missing.
  ok = date.empty() || (real && compactDateText(date).size() == 8);
  if (!full || real) return FieldFault::BadDate;
  int year = 0;
  for (std::size_t i = 0; i < date.size() && isDigit(date[i]); ++i)
    year = year * 10 + (date[i] - '0');
  // Reached only by a date written in full that is not a real day: 30 February gives NoSuchDay,
  // unless its year is also before kFirstYear, which is named first.
  return year < kFirstYear ? FieldFault::YearOutOfRange : FieldFault::NoSuchDay;
}

bool isQuantity(std::string_view text) {
  std::size_t pos = 0;
  return digits(text, pos, 9) && pos == text.size();
}

// A cost in the form it is stored: an amount as typedAmount takes it, written
// without thousands commas (1500, 1500.5, 1500.50, 1500. and .5).
bool isCost(std::string_view text) {
  const std::optional<std::string> amount = typedAmount(text);
  return amount && *amount == text;
}

}  // namespace

// A control character is reported first, wherever it stands, then the length, then the encoding.
// Length counts characters, not bytes: 笔记本 is nine bytes in UTF-8 and counts as 3.
std::optional<FieldFault> textFault(std::string_view text, std::size_t maxChars) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // char may be signed; without the cast the bytes from 0x80 up would be negative and taken for
    // control characters.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return FieldFault::ControlCharacter;
    // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F in UTF-8.
    if (byte == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return FieldFault::ControlCharacter;
    }
    if ((byte & 0xC0) != 0x80) ++characters;  // a character starts at every non-continuation byte
  }
  if (characters > maxChars) return FieldFault::TooLong;
  if (!gbk::canEncode(text)) return FieldFault::NotStorable;
  return std::nullopt;
}

std::string textFaultReason(FieldFault fault, std::size_t maxChars) {
  switch (fault) {
    case FieldFault::ControlCharacter:
      return "含有控制字符（如换行、制表符），无法保存";
    case FieldFault::TooLong:
      return "超过 " + std::to_string(maxChars) + " 个字符";
    case FieldFault::NotStorable:
      return "含有数据库无法保存的字符";
    default:
      return {};
  }
}

bool isWrittenInFull(std::string_view date) {
  std::size_t pos = 0;
  return digits(date, pos, 4) && unit(date, pos, "年") && digits(date, pos, 2) &&
         unit(date, pos, "月") && digits(date, pos, 2) && unit(date, pos, "日") &&
         pos == date.size();
}

// Missing fields come first, in the order of the table, then faults of the dates, quantity, cost
// and name. Empty dates, quantities and costs pass the later checks, so they are not reported
// twice.
std::vector<FieldProblem> fieldProblems(const TypedAsset& typed) {
  std::vector<FieldProblem> problems;
  const struct {
    AssetField field;
    bool empty;
  } required[] = {
      {AssetField::Category, typed.category.empty()},
      {AssetField::Received, typed.received.empty()},
      {AssetField::Start, typed.start.empty()},
      {AssetField::Name, typed.name.empty()},
      {AssetField::Quantity, typed.quantity.empty()},
      {AssetField::Cost, typed.cost.empty()},
      {AssetField::Department, typed.department < 1 || typed.department > schema::kDepartmentCount},
  };
  for (const auto& r : required) {
    if (r.empty) problems.push_back({r.field, FieldFault::Missing});
  }
  const struct {
    AssetField field;
    const std::string& text;
  } dates[] = {{AssetField::Received, typed.received}, {AssetField::Start, typed.start}};
  for (const auto& d : dates) {
    bool ok = false;
    const FieldFault fault = dateFault(d.text, ok);
    if (!ok) problems.push_back({d.field, fault});
  }
  if (!typed.quantity.empty() && !isQuantity(typed.quantity)) {
    problems.push_back({AssetField::Quantity, FieldFault::NotQuantity});
  }
  if (!typed.cost.empty() && !isCost(typed.cost)) {
    problems.push_back({AssetField::Cost, FieldFault::NotCost});
  }
  if (const std::optional<FieldFault> fault = textFault(typed.name, kMaxNameChars)) {
    problems.push_back({AssetField::Name, *fault});
  }
  return problems;
}

// Expects input that fieldProblems found no fault in: a day the calendar lacks would be passed on
// as kUnreadableDate, not as an absent date.
AssetFields assetFieldsOf(const TypedAsset& typed) {
  const auto date = [](const std::string& text) -> std::optional<Date> {
    if (text.empty()) return std::nullopt;
    return dateOfText(text);
  };
  AssetFields fields;
  fields.category = typed.category;
  fields.received = date(typed.received);
  fields.start = date(typed.start);
  fields.name = typed.name;
  fields.quantity = typed.quantity;
  fields.cost = typed.cost;
  fields.department = typed.department;
  return fields;
}

std::optional<Date> typedMonth(std::string_view text) {
  const std::string asDate = typedDateText(text);
  // A text that typedDateText changed, or one ending in 日, is taken as a whole day and cut to its
  // month: 2024年03月15日 gives 1 March 2024.
  if (asDate != text || text.ends_with("日")) {
    const Date date = dateOfText(asDate);
    if (!isWrittenInFull(asDate) || date == kUnreadableDate || !isValidDate(date)) {
      return std::nullopt;
    }
    return Date{date.year, date.month, 1};
  }
  std::size_t pos = 0;
  auto number = [&](std::size_t from) {
    int value = 0;
    for (std::size_t i = from; i < pos; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  if (!digits(text, pos, 4) || pos != 4 || pos >= text.size()) return std::nullopt;
  const int year = number(0);
  // 年 and 月 take three bytes each in UTF-8, the other separators one.
  const bool units = text.compare(pos, 3, "年") == 0;
  if (!units && text[pos] != '-' && text[pos] != '/' && text[pos] != '.') return std::nullopt;
  pos += units ? 3 : 1;
  const std::size_t monthFrom = pos;
  if (!digits(text, pos, 2)) return std::nullopt;
  const int month = number(monthFrom);
  // Of the texts that get here, 2024年3月 and 2024年3 pass, but 2024-3月 does not: 月 is taken only
  // after 年.
  if (units && text.compare(pos, 3, "月") == 0) pos += 3;
  if (pos != text.size()) return std::nullopt;
  const Date first{year, month, 1};
  if (!isValidDate(first)) return std::nullopt;
  return first;
}

}  // namespace fa
