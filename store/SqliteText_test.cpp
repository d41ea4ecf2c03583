#include "store/SqliteText.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace fa {
namespace {

// What SQLite itself makes of a value bound to "SELECT ?": the text of the
// result column, or nothing (NULL).
class SqliteReference {
 public:
  SqliteReference() {
    sqlite3_open(":memory:", &m_db);
    sqlite3_prepare_v2(m_db, "SELECT ?", -1, &m_select, nullptr);
  }
  ~SqliteReference() {
    sqlite3_finalize(m_select);
    sqlite3_close(m_db);
  }
  SqliteReference(const SqliteReference&) = delete;
  SqliteReference& operator=(const SqliteReference&) = delete;

  std::optional<std::string> text(double value) {
    sqlite3_reset(m_select);
    sqlite3_bind_double(m_select, 1, value);
    return step();
  }
  std::optional<std::string> text(std::int64_t value) {
    sqlite3_reset(m_select);
    sqlite3_bind_int64(m_select, 1, value);
    return step();
  }

 private:
  std::optional<std::string> step() {
    if (sqlite3_step(m_select) != SQLITE_ROW) return std::nullopt;
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_select, 0));
    if (bytes == nullptr) return std::nullopt;
    return std::string(bytes, sqlite3_column_bytes(m_select, 0));
  }

  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_select = nullptr;
};

std::string ours(double value) {
  char buffer[kNumberTextCapacity];
  return std::string(buffer, realText(value, buffer));
}

std::string ours(std::int64_t value) {
  char buffer[kNumberTextCapacity];
  return std::string(buffer, integerText(value, buffer));
}

std::string bits(double value) {
  std::uint64_t u;
  std::memcpy(&u, &value, sizeof u);
  char hex[24];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(u));
  return hex;
}

TEST(SqliteTextTest, EdgesOfTheRealText) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.0"},
      {-0.0, "0.0"},  // no sign on a zero
      {1.0, "1.0"},
      {100.0, "100.0"},  // whole numbers keep ".0"
      {-75.0, "-75.0"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},  // 0.30000000000000004 has 15 digits of 3
      {1.0 / 3, "0.333333333333333"},
      {2.675, "2.675"},
      {1851.851851851852, "1851.85185185185"},
      {123456789012.345, "123456789012.345"},
      {99999999999999.9, "99999999999999.9"},
      {100000000000000.0, "100000000000000.0"},  // the largest plain form
      {999999999999999.0, "999999999999999.0"},
      {999999999999999.9, "1.0e+15"},  // rounds up into the next decade
      {1e15, "1.0e+15"},
      {1.5e13, "15000000000000.0"},
      {9223372036854775807.0, "9.22337203685478e+18"},
      {1e100, "1.0e+100"},
      {DBL_MAX, "1.79769313486232e+308"},
      {0.0001, "0.0001"},  // the smallest plain form
      {0.00012345, "0.00012345"},
      {1e-5, "1.0e-05"},
      {DBL_MIN, "2.2250738585072e-308"},
      {5e-324, "4.94065645841247e-324"},  // subnormals
      {4.9e-320, "4.90014307545348e-320"},
      {kInf, "Inf"},
      {-kInf, "-Inf"},
  };
  SqliteReference sqlite;
  for (const auto& c : cases) {
    EXPECT_EQ(c.text, ours(c.value)) << bits(c.value);
    EXPECT_EQ(sqlite.text(c.value), ours(c.value)) << bits(c.value);
  }
  // SQLite keeps NULL for a NaN: no REAL ever reads as "NaN".
  EXPECT_EQ(std::nullopt, sqlite.text(std::nan("")));
  EXPECT_EQ("NaN", ours(std::nan("")));
}

TEST(SqliteTextTest, IntegersAreTheirDigits) {
  const struct {
    std::int64_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {100, "100"},
      {-5000, "-5000"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  SqliteReference sqlite;
  for (const auto& c : cases) {
    EXPECT_EQ(c.text, ours(c.value)) << c.value;
    EXPECT_EQ(sqlite.text(c.value), ours(c.value)) << c.value;
  }
}

// Many values of every kind against SQLite itself: amounts as the register
// holds them (a cost divided into months), half-cent ties, values one step
// either side of them, and doubles of any bit pattern.
TEST(SqliteTextTest, SameTextAsSqliteForManyValues) {
  SqliteReference sqlite;
  std::mt19937_64 random(20240601);
  int compared = 0;
  const auto check = [&](double value) {
    if (std::isnan(value)) return;
    ++compared;
    const std::optional<std::string> expected = sqlite.text(value);
    ASSERT_TRUE(expected.has_value()) << bits(value);
    ASSERT_EQ(*expected, ours(value)) << bits(value);
  };
  for (int i = 0; i < 100'000; ++i) {
    const double cents = static_cast<double>(random() % 100'000'000'000ull);
    const double amount = cents / 100;
    check(amount);
    check(amount * 0.9 / static_cast<double>(12 * (1 + random() % 20)));
    check(std::nextafter(amount + 0.005, 0.0));
    check(std::nextafter(amount + 0.005, 1e300));
    std::uint64_t u = random();
    double any;
    std::memcpy(&any, &u, sizeof any);
    check(any);
    check(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 100));
    // Within a step of a half of the 15th digit: 15 digits, then a 5.
    const std::uint64_t fifteen = 100'000'000'000'000ull + random() % 900'000'000'000'000ull;
    const int exponent = static_cast<int>(random() % 24) - 6;
    const double tie = std::strtod(
        (std::to_string(fifteen) + "5e" + std::to_string(exponent - 15)).c_str(), nullptr);
    check(tie);
    check(std::nextafter(tie, 0.0));
    check(std::nextafter(tie, 1e300));
  }
  EXPECT_GT(compared, 800'000);
}

}  // namespace
}  // namespace fa
