#include "register/DateText.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "register/TextScan.h"

namespace fa {
namespace {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Steps through a date text, digits and separators folded to ASCII.
class DateScanner {
 public:
  explicit DateScanner(std::string_view text) : m_text(text) {}

  // Up to maxDigits digits as a number; -1 when none stands here.
  int number(int maxDigits) {
    int value = 0;
    int digits = 0;
    while (digits < maxDigits && !atEnd()) {
      const detail::FoldedChar c = detail::foldedCharAt(m_text, m_pos);
      if (!detail::isAsciiDigit(c.ascii)) break;
      value = value * 10 + (c.ascii - '0');
      ++digits;
      m_pos += c.length;
    }
    return digits == 0 ? -1 : value;
  }

  // Steps over one separator ("-", ".", "/", ":" or the given unit) when one
  // stands here; nothing at all is fine too.
  void separator(std::string_view unit) {
    if (atEnd()) return;
    if (m_text.substr(m_pos).starts_with(unit)) {
      m_pos += unit.size();
      return;
    }
    const detail::FoldedChar c = detail::foldedCharAt(m_text, m_pos);
    if (c.ascii == '-' || c.ascii == '.' || c.ascii == '/' || c.ascii == ':') m_pos += c.length;
  }

  void skipBlanks() {
    while (!atEnd()) {
      const detail::FoldedChar c = detail::foldedCharAt(m_text, m_pos);
      if (c.ascii != ' ' && c.ascii != '\t') break;
      m_pos += c.length;
    }
  }

  bool atDigit() const {
    return !atEnd() && detail::isAsciiDigit(detail::foldedCharAt(m_text, m_pos).ascii);
  }
  bool atEnd() const { return m_pos >= m_text.size(); }

 private:
  std::string_view m_text;
  std::size_t m_pos = 0;
};

}  // namespace

bool isValidDate(const Date& date) {
  return date.year >= kFirstYear && date.year <= kLastYear && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= daysInMonth(date.year, date.month);
}

Date dateOfText(std::string_view text) {
  // The form the register stores (20100917) read directly; the scan below
  // reads it alike.
  if (text.size() == 8 && std::all_of(text.begin(), text.end(), detail::isAsciiDigit)) {
    const auto digits = [&](std::size_t from, std::size_t count) {
      int value = 0;
      for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
      return value;
    };
    const Date date{digits(0, 4), digits(4, 2), digits(6, 2)};
    return isValidDate(date) ? date : kUnreadableDate;
  }
  DateScanner scan(text);
  scan.skipBlanks();
  Date date;
  date.year = scan.number(4);
  scan.separator("年");
  date.month = scan.number(2);
  scan.separator("月");
  date.day = scan.number(2);
  // A digit right after the day means the text is no date of this form
  // (201009175); a time of day after a blank, "日" or "T" does not count.
  if (date.year < 0 || date.month < 0 || date.day < 0 || scan.atDigit()) return kUnreadableDate;
  return isValidDate(date) ? date : kUnreadableDate;
}

std::string dateText(const Date& date) {
  return std::to_string(date.year) + "年" + std::to_string(date.month) + "月" +
         std::to_string(date.day) + "日";
}

std::string compactDateText(std::string_view text) {
  static constexpr std::array<std::string_view, 6> kUnits{"年", "月", "日", "时", "分", "秒"};
  std::string compact;
  std::string_view rest = text;
  for (const std::string_view unit : kUnits) {
    const std::size_t at = rest.find(unit);
    if (at == std::string_view::npos) continue;
    if (at == 1) compact += '0';
    compact += rest.substr(0, at);
    rest.remove_prefix(at + unit.size());
  }
  return compact;
}

std::string storedDateText(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
  return text;
}

std::string typedDateText(std::string_view text) {
  // One to `most` digits at pos, their value in `number`.
  auto digits = [&](std::size_t& pos, std::size_t most, int& number) {
    const std::size_t from = pos;
    number = 0;
    while (pos < text.size() && pos - from < most + 1 && detail::isAsciiDigit(text[pos])) {
      number = number * 10 + (text[pos++] - '0');
    }
    return pos > from && pos - from <= most;
  };
  int year = 0, month = 0, day = 0;
  std::size_t pos = 0;
  if (!digits(pos, 4, year) || pos >= text.size()) return std::string(text);
  const char separator = text[pos];
  if (separator != '-' && separator != '/' && separator != '.') return std::string(text);
  ++pos;
  if (!digits(pos, 2, month) || pos >= text.size() || text[pos] != separator) {
    return std::string(text);
  }
  ++pos;
  if (!digits(pos, 2, day) || pos != text.size()) return std::string(text);
  return std::string(text.substr(0, text.find(separator))) + "年" + std::to_string(month) + "月" +
         std::to_string(day) + "日";
}

int monthsElapsed(const Date& selected, const Date& start) {
  return (selected.year - start.year) * 12 + (selected.month - start.month);
}

Date monthAfter(const Date& date) {
  return date.month == 12 ? Date{date.year + 1, 1, 1} : Date{date.year, date.month + 1, 1};
}

std::string monthEndKey(const Date& month) {
  char key[16];
  std::snprintf(key, sizeof key, "%04d%02d31", month.year, month.month);
  return key;
}

std::string storedMonthText(const Date& month) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d", month.year, month.month);
  return text;
}

std::optional<Date> monthOfStoredText(std::string_view text) {
  if (text.size() != 6 || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  const Date month = dateOfText(std::string(text) + "01");
  if (!isValidDate(month) || month == kUnreadableDate) return std::nullopt;
  return month;
}

std::string monthWords(const Date& month) {
  return std::to_string(month.year) + "年" + std::to_string(month.month) + "月";
}

std::string dashedMonthText(const Date& month) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d", month.year, month.month);
  return text;
}

std::string dashedDateText(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace fa
