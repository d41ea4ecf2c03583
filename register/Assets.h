#pragma once
// The assets of the register (table 记录表): add, modify and delete an asset,
// and the reads the record page makes of it.
//
// Every operation works on the Register's open connection and returns an
// Outcome. A write is one transaction: a refusal or a failure leaves the file
// as it was, and the transaction has ended (the write lock released) by the
// time the operation returns, so a message shown afterwards keeps no other
// copy of the program waiting. A read fills its destination only on success;
// on failure the destination is left unchanged.
//
// An asset is known by its name (固定资产名称), compared byte for byte. A file
// another tool wrote may lack the unique index on the name and hold several
// assets of one name: a modify then changes none of them (NameNotUnique,
// with the number of rows), a delete removes them all (and says how many).
//
// Texts are UTF-8 and reach the file as GBK through bound parameters, so
// quotes and any other characters are stored as typed. Not thread-safe: the
// Register's thread calls these.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "register/DateText.h"
#include "register/DepreciationPlan.h"
#include "register/Disposals.h"
#include "register/Outcome.h"
#include "register/StoredFields.h"
#include "register/TaxSettings.h"
#include "store/EncodedRow.h"
#include "store/SqliteDB.h"
#include "store/WorkProgress.h"

namespace fa {

class Register;
struct StoredAsset;

// An asset's fields as texts: as a person typed them or a file holds them
// (the dates in the form the rules check, 2010年9月17日), which the rules of
// AssetRules.h check; or as a row stores them (the dates compact, 20100917).
// department is 1 to 6.
struct TypedAsset {
  std::string category;  // 资产类别, a name of table 类别
  std::string received;  // 入厂日期
  std::string start;     // 计提日期 (required by the rules; other tools' rows may lack it)
  std::string name;      // 固定资产名称
  std::string quantity;  // 数量
  std::string cost;      // 原值
  int department = 0;    // the department whose column carries the monthly amount
};

// An asset's fields as the register's writes take them, once the rules have
// let them through (assetFieldsOf in AssetRules.h): the dates as dates,
// stored in their compact form (20100917); no date is stored as nothing.
// Quantity and cost are stored as given. department is 1 to 6.
struct AssetFields {
  std::string category;
  std::optional<Date> received;
  std::optional<Date> start;
  std::string name;
  std::string quantity;
  std::string cost;
  int department = 0;
  // The asset's own years, rate and method (AssetPlans.h): an add without one
  // takes its category's; a modify without one keeps what the asset has.
  std::optional<AssetPlan> plan{};
  // An opening balance to add the asset with (an add or an import only).
  std::optional<OpeningBalance> opening{};
  // Its one-time deduction and tax basis (TaxSettings.h): an add without them
  // has neither; a modify without them keeps what the asset has. BadPlan
  // when it asks for a deduction the asset does not qualify for.
  std::optional<AssetTax> tax{};
};

// One asset row as stored, in the caller's transaction: the dates of `stored`
// already in their stored form (YYYYMMDD, or empty to leave 计提日期 NULL) and
// the amounts given. False when the row cannot be written. addAsset and the
// sample register share it, so that both write the same columns.
bool appendAssetRow(SqliteDB& db, const TypedAsset& stored, const StoredFields& amounts);

// appendAssetRow for many rows: the table's columns are read once and each
// set of columns an insert names is prepared once (an empty text or a
// department's column makes a few such sets). A column the file's table lacks
// is left out, as appendAssetRow leaves it.
//
// A row may be encoded on another thread (encode only reads what the
// constructor found) and stored on the connection's. Stored rows are inserted
// a group at a time (GroupedInsert), in their order.
class AssetRowWriter {
 public:
  explicit AssetRowWriter(SqliteDB& db);
  bool append(const TypedAsset& stored, const StoredFields& amounts);

  // The row's values in the order its insert names them, and which insert
  // that is; false when a text has no GBK form or no column would be named.
  bool encode(const TypedAsset& stored, const StoredFields& amounts, EncodedRow& row,
              int& shape) const;
  // Adds an encoded row; it must stay unchanged until flush.
  bool store(int shape, const EncodedRow& row);
  // Inserts every row stored and not yet inserted.
  bool flush();

 private:
  static constexpr int kWritten = 10;  // the named columns an asset row fills
  // The values a column can take besides the named columns' own (0 to 5 the
  // texts, 6 to 9 the amounts): the department's amount, or nothing (NULL).
  static constexpr int kDepartmentAmount = kWritten;
  static constexpr int kNothing = kWritten + 1;
  static constexpr int kNamedMost = kWritten + 6;

  // A column an insert names: its place in the table and the value it takes.
  struct Named {
    int place;
    int value;
  };
  int shapeOf(const TypedAsset& stored) const;
  // The columns the insert of a shape names for an asset of the department,
  // in the table's order; how many.
  int columnsOf(int shape, int department, Named (&named)[kNamedMost]) const;

  SqliteDB& m_db;
  std::vector<std::string> m_columns;      // the table's, quoted, in its order
  int m_where[kWritten];                   // the place of each named column; -1 when missing
  std::vector<bool> m_nullByDefault;       // by place: the column has no default
  bool m_departmentsNamed = false;         // every insert names the six departments' columns
  std::map<int, GroupedInsert> m_inserts;  // by shape
  GroupedInsert* m_waiting = nullptr;      // the insert holding rows not yet inserted
};

// Adds an asset. In one write transaction: the category's years of use must
// be a positive whole number (BadYearsOfUse otherwise, also for a category
// not in 类别), no asset may have the name (DuplicateName), an opening
// balance must fit (BadPlan), then the row is inserted with the typed fields
// and the stored depreciation fields of storedFields() for reg.today() with
// the asset's plan (fields.plan, else its category's settings), which is
// stored as the asset's own, with its opening balance: 月折旧额, 月折旧额2, 已提折旧, 净值 and the
// monthly amount in the department's column. An empty text is left out of the
// insert, so that no 计提日期 stays NULL. NotWritten when the transaction,
// the insert or the commit fails, or the department is not 1 to 6. Done with
// rows 1.
Outcome addAsset(Register& reg, const AssetFields& fields);

// Adds many assets whose typed fields meet fieldProblems (AssetRules.h), in
// one write transaction: all of them or none. Each is checked and stored as
// addAsset does (BadYearsOfUse, DuplicateName with the asset's name, also for
// a name twice in the list) and logged with `action` (e.g. "导入") instead of
// "添加". Then, in the same transaction, the disposals of some of them, each
// checked as disposeAsset checks it (BadDisposal; AssetGone when it names no
// asset of the list) and logged as 处置. With progress, counts the assets and
// the disposals; a stop asked for rolls everything back (Stopped). Done with
// rows = how many assets.
Outcome addAssets(Register& reg, const std::vector<AssetFields>& assets, const std::string& action,
                  WorkProgress* progress = nullptr, const std::vector<Disposal>& disposals = {});

// The years of use a category's stored 有效期限 gives: a positive whole
// number ("5", also "5.0" as another tool may store it), else none.
std::optional<int> usableYearsOfUse(const std::string& stored);

// The names of every asset, in storage order.
Outcome readAssetNames(Register& reg, std::vector<std::string>& names);

// DuplicateName when an asset has the name; done otherwise, also when the
// register cannot be read (the write that follows will fail and tell it).
Outcome checkNameFree(Register& reg, const std::string& name);

// Rewrites the typed columns (category, quantity, cost, the two dates, the
// name) of the asset named picked, and its department (1 to 6; NotWritten
// otherwise). Empty texts are stored as empty texts. A modify that changes
// what the stored depreciation fields are computed from — the cost (as a
// figure, so 6500 and 6500.00 are the same cost), the category or the
// department — rewrites them as an add writes them, with storedFields() for
// reg.today() and the new category's years (BadYearsOfUse when they are not a
// positive whole number): 月折旧额, 月折旧额2, 已提折旧, 净值, the monthly amount
// in the department's column and in the other five what an add leaves there.
// Any other modify (name, quantity, the dates, 计提日期 included) leaves those
// fields byte for byte as they are. A plan in fields that differs from the
// asset's own (or from the one it implies, without a row) becomes its own,
// and a change of its years or rate rewrites the stored fields too; an
// opening balance that no longer fits refuses the modify (BadPlan). The
// rewritten fields take the asset's own years and rate where it has them,
// else its category's years at 10 %. A rename carries the plan and the
// opening balance.
// In one write transaction: a new name (fields.name other than picked) that
// another asset has is refused (DuplicateName); no asset of the name picked is
// AssetGone (another copy deleted or renamed it), several are NameNotUnique
// with rows = their number. The change-log entry names every field that
// changed, old → new, the rewritten amounts as the file holds them (SQLite's
// text of each). NotWritten when the transaction, the update or the commit
// fails. Done with rows 1.
Outcome modifyAsset(Register& reg, const std::string& picked, const AssetFields& fields);

// The monthly amount (月折旧额, 月折旧额2) that modifyAsset writes when the
// asset, holding `stored` (readStoredAsset), takes `fields`: by the one
// formula when the cost (as a figure), the category or the department
// changes; none when the modify keeps the stored amounts, and none when the
// category's years of use cannot be used (the modify is then refused).
std::optional<double> rewrittenMonthly(Register& reg, const StoredAsset& stored,
                                       const AssetFields& fields);

// The department whose column (the 10th to 15th of 记录表) carries the amount
// of the asset of the name: the first that holds a value (neither NULL nor
// the empty text), 0 when none does (a row another tool wrote). AssetGone when
// there is no such asset, NotRead when the register cannot be read; both leave
// department unchanged.
Outcome readAssetDepartment(Register& reg, const std::string& name, int& department);

// Within the caller's write transaction: the asset of the name takes the plan
// as its own and its stored amounts are rewritten, as modifyAsset with the
// plan and its other fields as they are.
Outcome changeAssetPlan(Register& reg, const std::string& name, const AssetPlan& plan);

// Deletes every asset of the name (its plan and opening balance with it). Done with rows = how
// many; AssetGone when there was none; NotWritten when the statement fails.
Outcome deleteAssets(Register& reg, const std::string& name);

// The stored 入厂日期 and 计提日期 of the asset of the name, as the schedule
// reads them (NULL or a text that is no date as kUnreadableDate). AssetGone
// when there is no such asset, NotRead when the register cannot be read; both
// leave the destinations unchanged.
Outcome readAssetDates(Register& reg, const std::string& name, Date& received, Date& start);

// The category names of table 类别 in storage order: names[g] is the category
// of schedule grid g. NotRead when the table cannot be read or is empty; names
// is then unchanged.
Outcome readCategoryNames(Register& reg, std::vector<std::string>& names);

}  // namespace fa
