#pragma once
// Dates of the schedule and their text forms.
//
// Stored dates are texts (YYYYMMDD); the schedule reads them into Date values
// whose year and month alone decide the months elapsed. A text that does not
// read as a valid date stands for 1 January of the year 100, the earliest
// date there is: its months elapsed exceed every cap, so such a line shows as
// past its life instead of breaking the recompute. Pure, thread-safe.

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace fa {

struct Date {
  int year = 100;
  int month = 1;
  int day = 1;

  friend auto operator<=>(const Date&, const Date&) = default;
};

// Stand-in for every unreadable date text.
inline constexpr Date kUnreadableDate{100, 1, 1};

// The years a date may have.
inline constexpr int kFirstYear = 100;
inline constexpr int kLastYear = 9999;

// True for a real calendar day of the years kFirstYear to kLastYear.
bool isValidDate(const Date& date);

// The date of a text: a year of up to four digits, a month and a day of up to
// two digits each; between them nothing, one of "-", ".", "/", ":", or the
// units "年" after the year, "月" after the month, "日" after the day.
// Full-width digits and signs count as ASCII; a time of day after the day is
// ignored. 20100917, 2010-9-17, 2010/09/17 and 2010年9月17日 all give
// 17 September 2010; anything else gives kUnreadableDate.
Date dateOfText(std::string_view text);

// 2010年9月17日: year, month and day without leading zeros, with their units.
std::string dateText(const Date& date);

// The compact form of a text written with units: for each of 年, 月, 日, 时,
// 分, 秒 in this order that occurs in the rest of the text, the part before it
// (a one-byte part gets a leading "0"), the rest continuing after the unit.
// 2010年9月17日 gives "20100917", 2010年9月31日 gives "20100931"; a text
// without any unit gives the empty text.
std::string compactDateText(std::string_view text);

// The stored form of a date: YYYYMMDD (20100917), as the register writes 入厂日期
// and 计提日期.
std::string storedDateText(const Date& date);

// The stored-date key that ends the month of `month` (its day ignored):
// YYYYMM31, which every stored date of the month (YYYYMMDD) sorts before or
// equals, as the register's comparisons of stored dates need.
std::string monthEndKey(const Date& month);

// 202405: the month of a date as the register's added tables store it
// (处置月份, 期初月份), and the month such a text stands for: none unless it
// is six digits of a real month.
std::string storedMonthText(const Date& month);
std::optional<Date> monthOfStoredText(std::string_view text);

// 2024年5月: a month as the change log and the picked line name it.
std::string monthWords(const Date& month);

// 2024-05: the month of a date as the register list writes it (处置月份,
// 期初月份).
std::string dashedMonthText(const Date& month);
// 2010-09-17: a day as the register list, the voucher and the change log's
// reader show it.
std::string dashedDateText(const Date& date);

// The one rule for a date a person types or a file holds, wherever it comes
// in (the record page's date boxes, an import): 2010-09-17, 2010/9/17 and
// 2010.9.17 (a year of up to four digits, the same separator twice, a month
// and a day of one or two digits) give the form the page shows and the rules
// check, 2010年9月17日, with leading zeros dropped; also for a day the calendar
// lacks (2010-02-30 gives 2010年2月30日), so that the rules can tell that. Any
// other text, 2010年9月17日 itself included, is given back as it is.
std::string typedDateText(std::string_view text);

// Whole calendar months from start to selected; days do not count. Negative
// when start lies in a later month.
int monthsElapsed(const Date& selected, const Date& start);

// Day 1 of the month after the month of `date`.
Date monthAfter(const Date& date);

// The last day of the month of `date` (2024-02-29 for any day of February 2024).
Date lastDayOfMonth(const Date& date);

}  // namespace fa
