/*
 * Builds SQLite files of generated assets and keeps them for later runs. A file's name is derived
 * from the arguments of the call, and a file already there under that name is returned as it is,
 * so a change to the generated data shows only once the old files are deleted. A missing file is
 * built under a ".partial" name and renamed as the last step, so a build that broke off is not
 * taken for a finished one. The variants with plans or a closed month start from a copy of the
 * plain register.
 */
#include "bench/BenchRegister.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "register/AssetPlans.h"
#include "register/Assets.h"
#include "register/Register.h"
#include "register/StoredFields.h"
#include "schedule/MonthClose.h"
#include "store/GbkCodec.h"
#include "store/Schema.h"
#include "store/Transaction.h"

namespace fa {

namespace {

// The years of use of the three categories, as the delivered 类别 holds them.
constexpr int kYears[] = {5, 10, 5};

// The conversion result is dereferenced unchecked, so the text must be convertible to GBK.
std::string gbk(const char* utf8) { return *gbk::fromUtf8(utf8); }

std::filesystem::path benchDir() {
  const char* dir = std::getenv("FA_BENCH_DIR");
  std::filesystem::path path = dir ? dir : FA_BENCH_DATA_DIR;
  std::filesystem::create_directories(path);
  return path;
}

// Writes the register through the SQLite C API in one transaction: the store
// would prepare every INSERT anew, and making a million rows is not what is
// being measured.
bool fillRegister(const std::string& path, int count) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
  const std::string categories[] = {gbk("电子设备"), gbk("生产设备"), gbk("运输设备")};
  const std::string prefix = gbk("资产");
  const std::string quantity = gbk("1台");
  std::string sql = "INSERT INTO " + gbk(schema::kAssets) + " VALUES (";
  // One placeholder per column: the INSERT names no columns, so the bind numbers below follow the
  // table's column order.
  for (int i = 0; i < 16; ++i) sql += i ? ",?" : "?";
  sql += ")";
  sqlite3_stmt* insert = nullptr;
  bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr) == SQLITE_OK;
  for (int i = 0; ok && i < count; ++i) {
    const int category = i % 3;
    // Start months spread over 2005-01 to 2015-12, some after the selected month.
    const int month = (i * 7919) % 132;
    char date[16];
    // For i = 1 the month index is 7919 % 132 = 131, which gives 2015, month 12, day 2:
    // "20151202". Days stop at 28, so the date exists in every month.
    std::snprintf(date, sizeof date, "%04d%02d%02d", 2005 + month / 12, month % 12 + 1, 1 + i % 28);
    char cost[32];
    std::snprintf(cost, sizeof cost, "%d.%02d", 1000 + (i * 37) % 200000, i % 100);
    // Stored as on the day depreciation starts: nothing accumulated yet.
    const Date start = dateOfText(date);
    const StoredFields stored = storedFields(cost, kYears[category], start, start);
    const std::string name = prefix + std::to_string(i);
    sqlite3_reset(insert);
    // A reset keeps the old bindings. Only one of columns 10 to 15 is bound per row, so without
    // this the amounts of earlier rows would show up in the others.
    sqlite3_clear_bindings(insert);
    sqlite3_bind_text(insert, 1, categories[category].c_str(), -1, SQLITE_STATIC);
    // SQLite copies this text because the buffer ends with the loop pass; the SQLITE_STATIC texts
    // outlive the statement.
    sqlite3_bind_text(insert, 2, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 5, quantity.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 6, cost, -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 7, stored.monthly);
    sqlite3_bind_double(insert, 8, stored.monthly);
    sqlite3_bind_double(insert, 9, stored.accumulated);
    // The column moves on with i: row 7 fills column 11 and leaves the other five of this group
    // NULL.
    sqlite3_bind_double(insert, 10 + i % 6, stored.monthly);
    sqlite3_bind_double(insert, 16, stored.net);
    ok = sqlite3_step(insert) == SQLITE_DONE;
  }
  // Must precede the close, which is refused while a statement is open. A null statement, after a
  // failed prepare, is accepted.
  sqlite3_finalize(insert);
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  // After a failure the transaction is still open here, and closing rolls it back.
  sqlite3_close(db);
  return ok;
}

}  // namespace

namespace {

// Gives every asset of the register a plan of its own through the register,
// as an import would.
bool addPlans(const std::string& path, BenchPlans plans) {
  Register reg;
  if (!reg.open(path).ok()) return false;
  std::vector<std::string> names;
  if (!readAssetNames(reg, names).ok()) return false;
  Transaction transaction(reg.db());
  PlanWriter writer(reg);
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Relies on the names coming back in the order fillRegister inserted them, where row i has
    // category i % 3.
    const int category = static_cast<int>(i % 3);
    AssetPlan plan{kYears[category], kDefaultResidualRate, DepreciationMethod::StraightLine};
    if (plans == BenchPlans::ThirdAccelerated && category == 2) {
      plan.method = DepreciationMethod::DoubleDeclining;
    }
    if (!writer.add(names[i], plan, std::nullopt)) return false;
  }
  // Flushed before the commit, so that the writer's last plans belong to the same transaction.
  return writer.flush() && transaction.commit();
}

}  // namespace

std::string benchRegister(int count, BenchPlans plans) {
  if (plans == BenchPlans::None) return benchRegister(count);
  const std::string plain = benchRegister(count);
  if (plain.empty()) return {};
  // Indexed by the enum's value, so the order must match BenchPlans. The first entry goes unused,
  // as None has returned above.
  const char* kinds[] = {"", "default", "accelerated"};
  const std::filesystem::path path = benchDir() / ("register-" + std::to_string(count) + "-" +
                                                   kinds[static_cast<int>(plans)] + ".sdb");
  if (std::filesystem::exists(path)) return path.string();
  const std::filesystem::path partial = path.string() + ".partial";
  std::filesystem::copy_file(plain, partial, std::filesystem::copy_options::overwrite_existing);
  if (!addPlans(partial.string(), plans)) return {};
  std::filesystem::rename(partial, path);
  return path.string();
}

std::string closedBenchRegister(int count, const Date& month) {
  const std::string plain = benchRegister(count);
  if (plain.empty()) return {};
  const std::filesystem::path path = benchDir() / ("register-" + std::to_string(count) +
                                                   "-closed-" + storedMonthText(month) + ".sdb");
  if (std::filesystem::exists(path)) return path.string();
  const std::filesystem::path partial = path.string() + ".partial";
  std::filesystem::copy_file(plain, partial, std::filesystem::copy_options::overwrite_existing);
  {
    // The inner block closes the register before its file is renamed.
    Register reg;
    if (!reg.open(partial.string()).ok() || !closeMonth(reg, month).ok()) return {};
  }
  std::filesystem::rename(partial, path);
  return path.string();
}

std::string benchRegister(int count) {
  const std::filesystem::path path = benchDir() / ("register-" + std::to_string(count) + ".sdb");
  if (std::filesystem::exists(path)) return path.string();
  const std::filesystem::path partial = path.string() + ".partial";
  // A leftover from a broken run is dropped first, as no copy overwrites it here.
  std::filesystem::remove(partial);
  if (!schema::createDatabase(partial.string(), {"123456", {}}).ok() ||
      !fillRegister(partial.string(), count)) {
    return {};
  }
  std::filesystem::rename(partial, path);
  return path.string();
}

}  // namespace fa
