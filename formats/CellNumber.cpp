#include "formats/CellNumber.h"

namespace fa {

namespace {

// Whole numbers longer than this lose digits in a spreadsheet's numbers; they
// stay text (a serial number, say).
constexpr std::size_t kMostWholeDigits = 15;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "1", "12", "123", "1,234", "12,345,678": one to three digits, then groups
// of three after commas.
bool isGroupedInteger(std::string_view text) {
  const std::size_t firstComma = text.find(',');
  const std::size_t lead = firstComma == std::string_view::npos ? text.size() : firstComma;
  if (lead < 1 || lead > 3) return false;
  if (text.size() > 1 && text[0] == '0' && lead > 1) return false;
  for (std::size_t i = 0; i < lead; ++i) {
    if (!isDigit(text[i])) return false;
  }
  for (std::size_t i = lead; i < text.size(); i += 4) {
    if (text.size() - i < 4 || text[i] != ',') return false;
    for (std::size_t k = 1; k <= 3; ++k) {
      if (!isDigit(text[i + k])) return false;
    }
  }
  // "0,123" is no grouping a spreadsheet makes.
  return !(text[0] == '0' && lead < text.size());
}

}  // namespace

std::optional<CellNumber> cellNumber(std::string_view text) {
  const bool negative = text.starts_with('-');
  const std::string_view magnitude = negative ? text.substr(1) : text;
  if (magnitude.empty()) return std::nullopt;

  CellNumber number;
  const std::size_t point = magnitude.find('.');
  if (point == std::string_view::npos) {
    if (magnitude.size() > kMostWholeDigits) return std::nullopt;
    for (const char c : magnitude) {
      if (!isDigit(c)) return std::nullopt;
    }
    if (magnitude.size() > 1 && magnitude[0] == '0') return std::nullopt;
    number.kind = CellNumber::Kind::Whole;
    number.value = magnitude;
  } else {
    const std::string_view integer = magnitude.substr(0, point);
    const std::string_view decimals = magnitude.substr(point + 1);
    if (decimals.size() != 2 || !isDigit(decimals[0]) || !isDigit(decimals[1]) ||
        !isGroupedInteger(integer)) {
      return std::nullopt;
    }
    number.kind = CellNumber::Kind::Amount;
    number.value.reserve(magnitude.size());
    for (const char c : integer) {
      if (c != ',') number.value += c;
    }
    number.value += '.';
    number.value += decimals;
  }
  const bool zero = number.value.find_first_not_of("0.") == std::string::npos;
  if (negative && !zero) number.value.insert(number.value.begin(), '-');
  return number;
}

}  // namespace fa
