#pragma once
// The texts a workbook's cells show, for reading a sheet as a table: numbers
// as short decimal texts, and date cells, told by their number format, as
// the register's lists write dates (2010-09-17). Also the other way round,
// the serial numbers of dates, for writing date cells. Pure, thread-safe.
//
// Dates are serial numbers of days: in the 1900 date system day 1 is
// 1900-01-01 and day 60 the 1900-02-29 that never was (spreadsheets have
// kept that error of an early one), so day 61 is 1900-03-01; in the 1904
// date system day 0 is 1904-01-01.

#include <optional>
#include <string>
#include <string_view>

namespace fa {

// What a number format shows a number as: a plain number, a date (with or
// without its time), a month (year and month, no day) or a time of day.
enum class NumberFormatKind { Number, Date, Month, Time };

// The kind of a built-in format (ids below 164), as a Chinese spreadsheet
// application shows them: 14-17 and 22 dates, 18-21 and 45-47 times, 27-36
// and 50-58 its dates (yyyy"年"m"月", m"月"d"日", ...) and times
// (h"时"mm"分", ...). Other ids are numbers.
NumberFormatKind builtInFormatKind(int id);

// The kind of a format code ("yyyy-mm-dd", "[$-804]YYYY\-MM", "h:mm AM/PM"),
// from its first section: letters y, m, d, h, s (either case) outside
// quoted texts, brackets and escaped characters make it a date or a time; m
// next to h or s is minutes. A year and a month without a day is a month.
NumberFormatKind formatCodeKind(std::string_view code);

// The shortest text that reads back to the same double: whole values as
// digits ("1500", "-3"), others as "1500.5" or "1e-07". Never "-0".
std::string numberText(double value);

// A serial as its format shows it: "2010-09-17" for a date (the time of day
// dropped), "2010-09" for a month, "08:30:00" for a time. Nullopt for a
// Number kind or a serial outside the dates spreadsheets show (negative,
// after 9999-12-31, not finite): the cell then shows a number.
std::optional<std::string> serialText(double serial, NumberFormatKind kind, bool date1904);

// A cell's text as a workbook holds it made fit to show: the _xHHHH_
// escapes with which workbooks keep characters XML cannot hold undone
// ("_x000D_" is a carriage return), and bytes that are no UTF-8 replaced
// with U+FFFD.
std::string cellText(std::string_view raw);

// The 1900-system serial of a day from 1900-03-01 to 9999-12-31; nullopt for
// another day or one the calendar lacks.
std::optional<int> serialOfDay(int year, int month, int day);

}  // namespace fa
