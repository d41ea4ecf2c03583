// schedule_floor DB YEAR MONTH: the yardstick of the schedule benchmarks.
//
// The least a program can do to print the figures of the schedule: one pass
// over 记录表 in storage order through the SQLite C API, and for every asset
// of the three categories one line with its name and quantity (as UTF-8), the
// months elapsed capped at its category's cap, cost, accumulated, net,
// monthly and department amounts as amount texts ("1,234.50"). No grid, no
// totals, no marking, no checks of the file. Not part of the product: it
// shows how far the product's work is from the floor of the same work.

#include <iconv.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// GBK bytes of the three category names and of the query (the file's texts
// are GBK; this program speaks to it directly).
const char kElectronic[] = "\xB5\xE7\xD7\xD3\xC9\xE8\xB1\xB8";  // 电子设备
const char kProduction[] = "\xC9\xFA\xB2\xFA\xC9\xE8\xB1\xB8";  // 生产设备
const char kTransport[] = "\xD4\xCB\xCA\xE4\xC9\xE8\xB1\xB8";   // 运输设备

// SELECT 资产类别, 固定资产名称, 数量, 计提日期, 原值, 月折旧额2, 部门01..部门06
// FROM 记录表 WHERE 入厂日期 <= ?1, every name in GBK.
std::string querySql() {
  const char* utf8 =
      "SELECT 资产类别, 固定资产名称, 数量, 计提日期, 原值, 月折旧额2, "
      "部门01, 部门02, 部门03, 部门04, 部门05, 部门06 FROM 记录表 WHERE 入厂日期 <= ?1";
  iconv_t cd = iconv_open("GBK", "UTF-8");
  std::string out(std::strlen(utf8) * 2, '\0');
  char* in = const_cast<char*>(utf8);
  std::size_t inLeft = std::strlen(utf8);
  char* o = out.data();
  std::size_t outLeft = out.size();
  iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

void appendAmount(std::string& out, double x) {
  const double cents = std::round(x * 100);
  std::uint64_t n = static_cast<std::uint64_t>(std::fabs(cents));
  if (cents < 0) out += '-';
  char digits[24];
  int count = 0;
  std::uint64_t whole = n / 100;
  do {
    digits[count++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  for (int i = count - 1; i >= 0; --i) {
    out += digits[i];
    if (i != 0 && i % 3 == 0) out += ',';
  }
  out += '.';
  out += static_cast<char>('0' + n % 100 / 10);
  out += static_cast<char>('0' + n % 10);
}

void appendUtf8(std::string& out, iconv_t cd, const unsigned char* text, int size) {
  char buffer[512];
  char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(text));
  std::size_t inLeft = static_cast<std::size_t>(size);
  char* o = buffer;
  std::size_t outLeft = sizeof buffer;
  iconv(cd, &in, &inLeft, &o, &outLeft);
  out.append(buffer, o - buffer);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: schedule_floor DB YEAR MONTH\n");
    return 2;
  }
  const int year = std::atoi(argv[2]);
  const int month = std::atoi(argv[3]);
  char bound[16];
  std::snprintf(bound, sizeof bound, "%04d%02d31", year, month);

  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    return 2;
  }
  const std::string sql = querySql();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return 2;
  sqlite3_bind_text(statement, 1, bound, -1, SQLITE_STATIC);
  iconv_t toUtf8 = iconv_open("UTF-8", "GBK");

  std::string out;
  out.reserve(1 << 20);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const char* category = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (category == nullptr) continue;
    int cap = 0;
    if (std::strcmp(category, kElectronic) == 0 || std::strcmp(category, kTransport) == 0) {
      cap = 60;
    } else if (std::strcmp(category, kProduction) == 0) {
      cap = 120;
    } else {
      continue;
    }
    appendUtf8(out, toUtf8, sqlite3_column_text(statement, 1), sqlite3_column_bytes(statement, 1));
    out += '\t';
    appendUtf8(out, toUtf8, sqlite3_column_text(statement, 2), sqlite3_column_bytes(statement, 2));
    const char* start = reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
    int months = 0;
    if (start != nullptr && std::strlen(start) >= 6) {
      const int startYear = (start[0] - '0') * 1000 + (start[1] - '0') * 100 +
                            (start[2] - '0') * 10 + (start[3] - '0');
      const int startMonth = (start[4] - '0') * 10 + (start[5] - '0');
      months = (year - startYear) * 12 + (month - startMonth);
    }
    if (months > cap) months = cap;
    if (months < 0) months = 0;
    const double cost = sqlite3_column_double(statement, 4);
    const double monthly = std::round(sqlite3_column_double(statement, 5) * 100) / 100;
    const double accumulated = months * monthly;
    out += '\t';
    out += std::to_string(months);
    for (const double figure : {cost, accumulated, cost - accumulated, monthly}) {
      out += '\t';
      appendAmount(out, figure);
    }
    for (int column = 6; column < 12; ++column) {
      out += '\t';
      if (sqlite3_column_type(statement, column) != SQLITE_NULL) {
        appendAmount(out, sqlite3_column_double(statement, column));
      }
    }
    out += '\n';
    if (out.size() >= (1 << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  iconv_close(toUtf8);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
