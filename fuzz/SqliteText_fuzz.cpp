// The texts of numbers that the store makes itself, against SQLite's own.
//
// The input's first eight bytes are taken as a double's bits and as an
// integer; the whole input is also read as a decimal text (so that ordinary
// amounts such as "1851.85185185185" are reached quickly). Each value is
// bound to "SELECT ?" and its column text compared with realText or
// integerText. Property: the same bytes, always (SQLite keeps NULL for a NaN,
// which no text is compared with).

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "store/SqliteText.h"

namespace {

sqlite3_stmt* selectStatement() {
  static sqlite3* db = nullptr;
  static sqlite3_stmt* select = nullptr;
  if (select == nullptr) {
    sqlite3_open(":memory:", &db);
    sqlite3_prepare_v2(db, "SELECT ?", -1, &select, nullptr);
  }
  sqlite3_reset(select);
  return select;
}

// SQLite's text of the bound value, or nothing for NULL.
bool sqliteText(sqlite3_stmt* select, std::string& text) {
  if (sqlite3_step(select) != SQLITE_ROW) return false;
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
  if (bytes == nullptr) return false;
  text.assign(bytes, sqlite3_column_bytes(select, 0));
  return true;
}

void checkReal(double value) {
  sqlite3_stmt* select = selectStatement();
  sqlite3_bind_double(select, 1, value);
  std::string expected;
  if (!sqliteText(select, expected)) {
    FA_FUZZ_CHECK(std::isnan(value), "%a read back as NULL", value);
    return;
  }
  char buffer[fa::kNumberTextCapacity];
  const std::string ours(buffer, fa::realText(value, buffer));
  FA_FUZZ_CHECK(ours == expected, "%a (%.17g): ours \"%s\", SQLite \"%s\"", value, value,
                ours.c_str(), expected.c_str());
}

void checkInteger(std::int64_t value) {
  sqlite3_stmt* select = selectStatement();
  sqlite3_bind_int64(select, 1, value);
  std::string expected;
  FA_FUZZ_CHECK(sqliteText(select, expected), "%lld read back as NULL",
                static_cast<long long>(value));
  char buffer[fa::kNumberTextCapacity];
  const std::string ours(buffer, fa::integerText(value, buffer));
  FA_FUZZ_CHECK(ours == expected, "%lld: ours \"%s\", SQLite \"%s\"", static_cast<long long>(value),
                ours.c_str(), expected.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= 8) {
    double real;
    std::int64_t integer;
    std::memcpy(&real, data, sizeof real);
    std::memcpy(&integer, data, sizeof integer);
    checkReal(real);
    checkInteger(integer);
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkReal(std::strtod(text.c_str(), nullptr));
  return 0;
}
