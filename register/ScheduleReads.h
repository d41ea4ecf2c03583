#pragma once
// The reads the schedule makes of the register, as statements of their own so
// that the schedule composes no SQL. Each works on an open connection and
// never writes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "register/AssetPlans.h"
#include "register/DateText.h"
#include "store/SqliteDB.h"

namespace fa {

// The fields of an asset the schedule reads, in the order of
// AssetRows::fields: 固定资产名称, 数量, 计提日期, 原值, 月折旧额, 月折旧额2 by
// name, then the table's 10th to 15th columns (the six departments) by
// position.
inline constexpr int kScheduleFields = 12;

// The fields of a row as the schedule's line takes them: the texts it shows
// as they are (those fieldTexts gives), the other fields as the numbers
// their texts read as (numberOfText of the text fieldTexts gives), without
// writing those texts.
struct ScheduleFields {
  std::string_view name;          // 固定资产名称
  std::string_view quantity;      // 数量
  std::string_view startDate;     // 计提日期
  std::string_view monthly2Text;  // 月折旧额2
  double cost = 0;                // 原值
  double monthly = 0;             // 月折旧额
  double monthly2 = 0;            // 月折旧额2
  std::array<double, 6> departments{};
  unsigned departmentSet = 0;  // bit k: department k's text is not empty
  // The asset's own plan and opening balance (readPlanBook), or null: then
  // the figures come from the stored monthly amount as they always did.
  const LinePlan* plan = nullptr;
};

struct AssetRows {
  SqliteDataset rows;
  // Where each field stands in a row (from 0), -1 when the table lacks it.
  std::array<int, kScheduleFields> fields{};
  // The set of grids that list the current row (bit g for grid g).
  int gridSet();

  // Column 0 holds the stored category itself, to be compared with the names'
  // GBK bytes here, where SQL's equality is byte equality anyway (a column of
  // TEXT affinity, binary collation); else the set SQL worked out.
  bool categoryBytes = false;
  std::array<std::string, 6> gbkNames;

  // For the year's scan (assetsOfYear): where the first month that lists the
  // row and the last one stand in a row (from 0); -1 in a month's scan.
  int firstMonthField = -1;
  int lastMonthField = -1;
  int receivedField = -1;

  // The texts of the current row's fields into buffer, each field a view into
  // it, in the order of `fields` (the empty text for a field the table lacks).
  void fieldTexts(std::string& buffer, std::array<std::string_view, kScheduleFields>& texts);
  // The current row's fields as a line takes them; the texts are views into
  // buffer.
  void assetFields(std::string& buffer, ScheduleFields& out);
  // The current row's name as the file holds it (GBK); false when it is no
  // text (then only its UTF-8 form, from assetFields, names it).
  bool nameBytes(std::string_view& bytes) { return rows.storedText(fields[0], bytes); }

 private:
  // numberOfText of the text fieldTexts gives for field f; empty tells
  // whether that text is empty.
  double fieldNumber(int f, bool& empty);
  std::string m_decoded;  // a field's text decoded from GBK, while it is read
  // The last REAL read as a number (its bits) and that number.
  std::optional<std::uint64_t> m_lastReal;
  double m_lastRealNumber = 0;
};

// The assets of the three grids in one pass over 记录表 in storage order,
// received up to monthEnd (a YYYYMMDD text). names holds, for grids 0 to 2,
// each grid's own category name and the name now at its position in 类别.
// AssetRows::gridSet() gives the set of grids that list a row (bit g for
// grid g); 0 for an asset of none of them, which the caller passes over. A scan in
// row-id order needs neither an index look-up per row nor a sort, and only
// the fields the schedule reads are taken from each row. Each bit is SQL's
// own equality of 资产类别 with the two names (affinity and collation of the
// column, as "资产类别 IN (?, ?)" would compare). The date is compared as the
// text it reads back as: a file written by another tool may hold it as a
// number, and SQLite orders every number before every text, so 20300101
// would pass any month's bound.
AssetRows assetsUpTo(SqliteDB& db, const std::array<std::string, 6>& names,
                     const std::string& monthEnd);

// The assets of the three grids for a whole year in one pass over 记录表 in
// storage order: those received up to the end of December, with, for each
// row, the first month (1 to 12) whose schedule lists it and the last one (0
// to 12; 0 when disposed of before January). A month m lists the row exactly
// when first <= m <= last, by the same comparisons assetsUpTo makes for that
// month: received up to monthEnds[m-1] (YYYYMMDD texts), and no disposal in a
// month before m. names as for assetsUpTo.
// onlyName: the rows of that asset name only. AssetRows::receivedField is
// where the row's 入厂日期 stands, as its text.
AssetRows assetsOfYear(SqliteDB& db, const std::array<std::string, 6>& names,
                       const std::array<std::string, 12>& monthEnds,
                       const std::string* onlyName = nullptr);

// The 入厂日期 of the first asset of this name, as the schedule reads dates;
// none when no asset has the name.
std::optional<Date> receivedDateOf(SqliteDB& db, const std::string& name);

// About how many rows 记录表 holds, for sizing a grid before its fill: the
// span of the row ids, read from the two ends of the table whatever its
// size (counting the rows, even from an index, reads every page of it). At
// least the count where the ids run without gaps, as they do in a table
// that only ever had rows added; capped at kAssetRowsHintCap, so that ids
// far apart cost no more than a large register would. 0 for an empty table
// or one that cannot be read.
inline constexpr int kAssetRowsHintCap = 1 << 20;
int assetRowsHint(SqliteDB& db);

// Table 类别 in storage order, flattened: the name and the years of use of
// each row. Empty when the table cannot be read.
std::vector<std::string> categoryTexts(SqliteDB& db);

// The names of table 部门 in storage order; empty when it cannot be read.
std::vector<std::string> departmentTexts(SqliteDB& db);

// The number of categories a delivered file holds, one grid each, and the
// name of the one at a position (0 to kDeliveredCategoryCount - 1).
inline constexpr int kDeliveredCategoryCount = 3;
std::string_view deliveredCategoryName(int position);

// Whether each table can be read at all (exists, and its columns can be
// listed); the first that cannot, or the empty text.
std::string firstUnreadableTable(SqliteDB& db, const std::vector<std::string>& tables);

}  // namespace fa
