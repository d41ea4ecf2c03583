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
  ok = date.empty() || (real && compactDateText(date).size() == 8);
  return full && !real ? FieldFault::NoSuchDay : FieldFault::BadDate;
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

bool isWrittenInFull(std::string_view date) {
  std::size_t pos = 0;
  return digits(date, pos, 4) && unit(date, pos, "年") && digits(date, pos, 2) &&
         unit(date, pos, "月") && digits(date, pos, 2) && unit(date, pos, "日") &&
         pos == date.size();
}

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
  if (!gbk::canEncode(typed.name)) problems.push_back({AssetField::Name, FieldFault::NotStorable});
  return problems;
}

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
  const bool units = text.compare(pos, 3, "年") == 0;
  if (!units && text[pos] != '-' && text[pos] != '/' && text[pos] != '.') return std::nullopt;
  pos += units ? 3 : 1;
  const std::size_t monthFrom = pos;
  if (!digits(text, pos, 2)) return std::nullopt;
  const int month = number(monthFrom);
  if (units && text.compare(pos, 3, "月") == 0) pos += 3;
  if (pos != text.size()) return std::nullopt;
  const Date first{year, month, 1};
  if (!isValidDate(first)) return std::nullopt;
  return first;
}

}  // namespace fa
