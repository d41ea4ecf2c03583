#include "cli/DemoRegister.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "register/Assets.h"
#include "register/StoredFields.h"
#include "store/Schema.h"
#include "store/SqliteDB.h"
#include "store/Transaction.h"

namespace fa {

namespace {

struct DemoAsset {
  const char* category;
  int years;  // years of use of the category
  const char* name;
  const char* quantity;
  const char* cost;    // as typed
  int startMonthsAgo;  // 计提日期: months before today (negative: later)
  int department;      // 1 to 6
};

// Months elapsed at today for each line, with each category's month cap (60,
// 120, 60) in mind: 59 and 60 months sit at the end of a five-year life, 62
// and 125 lie past the cap, 0 and -1 have not started.
constexpr DemoAsset kAssets[] = {
    {"电子设备", 5, "笔记本电脑", "2", "14400", 20, 2},
    {"电子设备", 5, "服务器", "1", "36000", 59, 3},
    {"电子设备", 5, "投影仪", "1", "4800", 62, 1},
    {"电子设备", 5, "激光打印机", "3", "7500", 48, 1},
    {"电子设备", 5, "台式电脑", "5", "22500", 0, 5},
    {"生产设备", 10, "数控机床", "1", "180000", 36, 4},
    {"生产设备", 10, "注塑机", "2", "96000", 125, 4},
    {"生产设备", 10, "空气压缩机", "1", "24000", 60, 6},
    {"生产设备", 10, "自动包装线", "1", "150000", 12, 4},
    {"运输设备", 5, "厢式货车", "1", "150000", 24, 5},
    {"运输设备", 5, "电动叉车", "2", "60000", 60, 6},
    {"运输设备", 5, "商务轿车", "1", "200000", 7, 1},
    {"运输设备", 5, "面包车", "1", "80000", -1, 5},
};

// YYYYMMDD of the 15th of the month `monthsAgo` months before today's month.
std::string dateMonthsAgo(const std::tm& today, int monthsAgo) {
  int month = today.tm_year * 12 + today.tm_mon - monthsAgo;
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d15", 1900 + month / 12, month % 12 + 1);
  return text;
}

}  // namespace

bool addDemoRegister(SqliteDB& db, const std::tm& today) {
  Transaction transaction(db);
  if (!transaction.begun()) return false;
  const Date day{today.tm_year + 1900, today.tm_mon + 1, today.tm_mday};
  for (const DemoAsset& asset : kAssets) {
    const std::string start = dateMonthsAgo(today, asset.startMonthsAgo);
    const StoredFields stored = storedFields(asset.cost, asset.years, dateOfText(start), day);
    // Received a month before depreciation starts, never after this month.
    const std::string received = dateMonthsAgo(today, std::max(asset.startMonthsAgo, 0) + 1);
    const TypedAsset row{asset.category, received,   start,           asset.name,
                         asset.quantity, asset.cost, asset.department};
    if (!appendAssetRow(db, row, stored)) return false;
  }
  return transaction.commit();
}

}  // namespace fa
