/*
 * Turns the raw values of cells into the texts they show, and calendar days into serial numbers. A
 * caller first reduces a number format to a NumberFormatKind, by its built-in id or its format
 * code, then hands that kind and the serial to serialText, and falls back on numberText when it
 * gets nullopt. Dates in both directions rest on one pair of day-count functions and on fixed
 * epoch days. Texts of cells take a path of their own through cellText.
 */
#include "formats/SheetCells.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "store/Utf8.h"

namespace fa {

namespace {

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar, and
// back (H. Hinnant's civil-day algorithms).
long long daysOfCivil(long long y, int m, int d) {
  // January and February count as the last months of the year before, which puts a leap day at the
  // very end of the counted year.
  y -= m <= 2;
  // Division rounds towards zero, so a negative year is lowered by 399 first: -1 gives era -1, not
  // 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // Days since 1 March: that day itself gives 0, and 1 January (1532 / 5) gives 306.
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  long long year;
  int month;
  int day;
};

Civil civilOfDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  // The leap days are taken out before dividing. On the era's last day, 146096, this leaves 145999
  // and so year 399; without the final term it would be 146000 and year 400, outside the era.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

// Serial 61 added to this day gives 1900-03-01, so from there on serials need no correction.
const long long kDay1899_12_30 = daysOfCivil(1899, 12, 30);
const long long kDay1904_01_01 = daysOfCivil(1904, 1, 1);

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the text is folded, so the prefix has to be in lower case.
bool startsWithFolded(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower(text[i]) != prefix[i]) return false;
  }
  return true;
}

// [h], [mm], [ss]: elapsed time.
bool isElapsedTime(std::string_view inside) {
  if (inside.empty()) return false;
  const char first = lower(inside[0]);
  if (first != 'h' && first != 'm' && first != 's') return false;
  for (const char c : inside) {
    if (lower(c) != first) return false;
  }
  return true;
}

}  // namespace

NumberFormatKind builtInFormatKind(int id) {
  using K = NumberFormatKind;
  switch (id) {
    case 14:
    case 15:
    case 16:
    case 22:
    case 28:
    case 29:
    case 30:
    case 31:
    case 51:
    case 53:
    case 54:
    case 58:
      return K::Date;
    case 17:
    case 27:
    case 36:
    case 50:
    case 52:
    case 57:
      return K::Month;
    case 18:
    case 19:
    case 20:
    case 21:
    case 32:
    case 33:
    case 34:
    case 35:
    case 45:
    case 46:
    case 47:
    case 55:
    case 56:
      return K::Time;
    default:
      return K::Number;
  }
}

// An m stays pending until a later date or time letter, or the end, decides it. In mm:ss the s
// makes it minutes, hence Time; in yyyy-mm the end makes it a month, hence Month.
NumberFormatKind formatCodeKind(std::string_view code) {
  bool year = false, month = false, day = false, time = false;
  // An m right after an h (or before an s) is minutes: remember the last
  // date-or-time letter to tell.
  char last = 0;
  bool pendingMonth = false;  // an m not yet known to be minutes
  auto settle = [&](bool minutes) {
    if (pendingMonth) (minutes ? time : month) = true;
    pendingMonth = false;
  };
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == ';') break;  // only the first section
    if (c == '"') {
      const std::size_t close = code.find('"', i + 1);
      if (close == std::string_view::npos) break;
      i = close;
      continue;
    }
    if (c == '\\' || c == '_' || c == '*') {
      ++i;
      continue;
    }
    if (c == '[') {
      const std::size_t close = code.find(']', i + 1);
      if (close == std::string_view::npos) break;
      // Other brackets are passed over whole, or the d of [Red] would count as a day.
      if (isElapsedTime(code.substr(i + 1, close - i - 1))) {
        time = true;
        last = 'h';
      }
      i = close;
      continue;
    }
    if (startsWithFolded(code.substr(i), "am/pm") || startsWithFolded(code.substr(i), "a/p")) {
      time = true;
      // One less than the marker's length, as the loop adds the last step; its m must not be read
      // as a month.
      i += startsWithFolded(code.substr(i), "am/pm") ? 4 : 2;
      continue;
    }
    const char l = lower(c);
    if (l == 'y' || l == 'd') {
      settle(false);
      (l == 'y' ? year : day) = true;
      last = l;
    } else if (l == 'h') {
      settle(false);
      time = true;
      last = 'h';
    } else if (l == 's') {
      settle(true);
      time = true;
      last = 's';
    } else if (l == 'm') {
      if (last == 'm') continue;  // the same run of m
      settle(false);
      if (last == 'h') {
        time = true;
      } else {
        pendingMonth = true;
      }
      last = 'm';
    } else if (l != ' ' && l != '-' && l != '/' && l != ':' && l != '.' && l != ',') {
      // A figure or another letter ends a run; separators do not, so that
      // h:mm and mm:ss still pair their letters.
      if (l == '0' || l == '#' || l == '?' || l == '@' || l == 'e' || l == 'g') last = 0;
    }
  }
  settle(false);
  if (day || (year && !month)) return NumberFormatKind::Date;
  if (month) return year ? NumberFormatKind::Month : NumberFormatKind::Date;
  if (time) return NumberFormatKind::Time;
  return NumberFormatKind::Number;
}

std::string numberText(double value) {
  // Negative zero equals 0 as well, and would otherwise print as "-0".
  if (value == 0) return "0";
  char text[64];
  // Whole values skip to_chars, whose shortest form of 100000 is "1e+05".
  if (std::trunc(value) == value && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error != std::errc()) return {};
  return std::string(text, end);
}

std::optional<std::string> serialText(double serial, NumberFormatKind kind, bool date1904) {
  if (kind == NumberFormatKind::Number || !std::isfinite(serial) || serial < 0) return std::nullopt;
  // To the nearest second, as a spreadsheet rounds what it shows.
  const double seconds = std::round(serial * 86400.0);
  if (seconds > 86400.0 * 3e6) return std::nullopt;
  const long long whole = static_cast<long long>(seconds);
  // The split follows the rounding, so 0.999999 becomes 86400 seconds: day 1 at 00:00:00, never a
  // 60th second.
  const long long days = whole / 86400;
  const long long second = whole % 86400;
  char text[32];
  if (kind == NumberFormatKind::Time) {
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", second / 3600, second / 60 % 60,
                  second % 60);
    return std::string(text);
  }
  Civil day{};
  if (date1904) {
    day = civilOfDays(kDay1904_01_01 + days);
  } else if (days == 0) {
    day = {1900, 1, 0};
  } else if (days == 60) {
    day = {1900, 2, 29};
  } else {
    // Serials below 60 lie one day nearer the epoch: serial 1 needs two days added to reach
    // 1900-01-01.
    day = civilOfDays(kDay1899_12_30 + days + (days < 60 ? 1 : 0));
  }
  if (day.year > 9999) return std::nullopt;
  if (kind == NumberFormatKind::Month) {
    std::snprintf(text, sizeof text, "%04lld-%02d", day.year, day.month);
  } else {
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", day.year, day.month, day.day);
  }
  return std::string(text);
}

std::optional<int> serialOfDay(int year, int month, int day) {
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
  // A day the month lacks runs over into the next: 2010-02-29 comes back as 2010-03-01 and is
  // refused.
  const Civil back = civilOfDays(daysOfCivil(year, month, day));
  if (back.month != month || back.day != day) return std::nullopt;  // no such day
  const long long serial = daysOfCivil(year, month, day) - kDay1899_12_30;
  // 1900-02-28 gives 60 here, the serial of the day that never was, so earlier days are refused.
  if (serial < 61) return std::nullopt;
  return static_cast<int>(serial);
}

std::string cellText(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  auto appendCode = [&](unsigned code) {
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | (code >> 12));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  };
  std::size_t i = 0;
  while (i < raw.size()) {
    if (raw[i] == '_' && i + 7 <= raw.size() && raw[i + 1] == 'x' && raw[i + 6] == '_') {
      unsigned code = 0;
      const auto [end, error] = std::from_chars(raw.data() + i + 2, raw.data() + i + 6, code, 16);
      // Parsing stops at the first character that is no hex digit, so an escape counts only when
      // all four were read; otherwise the underscore is kept as text.
      if (error == std::errc() && end == raw.data() + i + 6) {
        // Half of a surrogate pair has no UTF-8 form of its own.
        if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
        if (code != 0) appendCode(code);
        // The decoded character is not scanned again, so "_x005F_x000D_" becomes the literal text
        // "_x000D_".
        i += 7;
        continue;
      }
    }
    char32_t code = 0;
    const std::size_t length = utf8::character(raw, i, code);
    if (length == 0) {
      appendCode(0xFFFD);
      ++i;
      continue;
    }
    text.append(raw.substr(i, length));
    i += length;
  }
  return text;
}

}  // namespace fa
