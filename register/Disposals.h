#pragma once
// Disposals (table 资产处置): assets that left the company — sold, scrapped,
// lost — without rewriting history.
//
// The usual rule for assets that leave: an asset is depreciated in the month
// it leaves and not from the next month on. So the schedule of the disposal
// month and of every month before is exactly what it was without the
// disposal; from the next month on the asset is not listed and counts in no
// total. Undoing a disposal brings everything back.
//
// The table is new beside the five of the delivered layout, which stay as
// they are (files stay readable by earlier versions and other tools); it is
// made by the first disposal. A disposal is keyed by the asset's name, so it
// survives a compaction, follows a rename of the asset in the rename's own
// transaction and goes with the asset when it is deleted (Assets.cpp); the
// schedule leaves an asset out from the month after its disposal
// (ScheduleReads.cpp). Every
// disposal and undo appends its change-log entry in the same transaction.

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "register/ChangeLog.h"
#include "register/DateText.h"
#include "register/Outcome.h"

namespace fa {

class Register;
class SqliteDB;

inline constexpr std::array<const char*, 7> kDisposalWays = {"出售", "报废", "毁损", "捐赠",
                                                             "调出", "盘亏", "其他"};

struct Disposal {
  std::string name;      // 固定资产名称
  Date month;            // the month it left (day 1)
  std::string way;       // one of kDisposalWays
  std::string proceeds;  // 处置收入, an amount such as 1,200.50; may be empty
  std::string note;      // 备注, may be empty

  bool operator==(const Disposal&) const = default;
};

// What is wrong with a disposal before it reaches the file, in Chinese; empty
// when nothing. (The month against the asset's receipt is checked by
// disposeAsset, which then says kBeforeReceiptText.)
std::string disposalFault(const Disposal& disposal);
inline constexpr const char* kBeforeReceiptText = "处置月份早于入厂日期所在的月份";

// Records the disposal of an asset, or changes the one it has. Refused:
// BadDisposal (disposalFault, or a month before the asset was received; the
// detail says which), AssetGone (no asset of that name), NameNotUnique
// (several assets share the name).
Outcome disposeAsset(Register& reg, const Disposal& disposal);

// Undoes the disposal of the asset; AssetGone when it has none.
Outcome undoDisposal(Register& reg, const std::string& name);

// Every disposal that counts (IgnoredDisposal), in no particular order; none
// for a file without the table.
Outcome readDisposals(Register& reg, std::vector<Disposal>& disposals);

// The disposal of one asset: rows() is 1 when it has one (then `disposal` is
// filled), 0 when it has none.
Outcome readDisposal(Register& reg, const std::string& name, Disposal& disposal);

// What keeps the file's 资产处置 from being read and written: empty when the
// file has none or it has the program's columns; else a sentence naming the
// table and what it lacks ("“资产处置”表缺少“处置月份”列"). Such a table (another
// tool's) is read as no disposals at all, and every write that needs it is
// refused (NotWritten, with this sentence).
std::string foreignDisposalsTable(SqliteDB& db);

// A stored row of 资产处置 that counts for nothing: no asset has its name, or
// its month, way or proceeds cannot stand (another tool wrote it). It changes
// no figure and no list; the window's notice and the tool's warning name it.
struct IgnoredDisposal {
  std::string name;
  std::string reason;  // "没有这项资产", "处置月份“000000”不正确", ...
};

// Every such row, in storage order; none for a file without the table.
Outcome ignoredDisposals(Register& reg, std::vector<IgnoredDisposal>& ignored);

// "资产处置中有 2 行不计入：“扫描仪”（没有这项资产）；“打印机”（处置月份“000000”不正确）"
std::string ignoredDisposalsText(const std::vector<IgnoredDisposal>& ignored);

// Makes the SQL function fa_disposal_counts(month, way, proceeds) known to the
// connection: 1 when a stored row's month, way and proceeds can stand, else
// 0; the schedule's reads count only such rows. False when SQLite refuses.
bool addDisposalCheck(SqliteDB& db);

// Within an add's transaction, before the assets are inserted: removes the
// rows of 资产处置 whose name no asset has and that `isAdded` names, each
// with its change-log entry, so that a new asset never takes over a row
// left behind. False when the write fails.
bool removeOrphanDisposals(Register& reg, const std::function<bool(const std::string&)>& isAdded);

// Within an asset operation's transaction: the disposal follows a rename, or
// goes with a deleted asset. False when the write fails.
bool renameDisposal(Register& reg, const std::string& from, const std::string& to);
bool removeDisposal(Register& reg, const std::string& name);

// Within an asset operation's transaction: records the disposals of assets
// that have none (ones just added, or the one disposeAsset disposes of), each
// with its change-log entry. The table is made and the inserts prepared once,
// and the rows go in a group at a time: all are in after flush. A disposal is
// not checked here. False when a write fails.
class DisposalWriter {
 public:
  explicit DisposalWriter(Register& reg) : m_reg(reg), m_log(reg) {}
  bool add(const Disposal& disposal);
  bool flush();

 private:
  static constexpr std::size_t kHeld = 256;  // rows kept until their groups are in

  Register& m_reg;
  GroupedInsert m_insert;
  LogAppender m_log;
  // Bound where they lie until inserted (a deque does not move them as it
  // grows); reused after each flush.
  std::deque<EncodedRow> m_rows;
  std::deque<EncodedRow> m_entries;
  std::size_t m_held = 0;
};

// Whether a text is an amount the proceeds may hold (typedAmount in Amount.h:
// 1,200.50, 1200.5), stored as written.
bool isProceeds(const std::string& text);

// "2024年5月出售", as the picked line shows it.
std::string disposalText(const Disposal& disposal);

}  // namespace fa
