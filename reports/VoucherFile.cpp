/*
 * Both writers take their rows from voucherTable, so workbook and CSV carry the same table; they
 * differ only in how it is encoded.
 */
#include "reports/VoucherFile.h"

#include "formats/CsvTable.h"
#include "register/Import.h"
#include "reports/ListWorkbook.h"
#include "store/AtomicFile.h"

namespace fa {

Status writeVoucherWorkbook(const std::string& path, const Voucher& voucher) {
  using K = ListColumn;
  // Kinds go by position, so this list must follow the column order of voucherTable.
  static const std::vector<ListColumn> kKinds = {K::Date, K::Text, K::Whole,  K::Text,  K::Text,
                                                 K::Text, K::Text, K::Amount, K::Amount};
  return writeTypedSheet(path, voucherTable(voucher), kKinds, "记账凭证");
}

Status writeVoucherFile(const std::string& path, const Voucher& voucher) {
  if (!isCsvFileName(path)) return writeVoucherWorkbook(path, voucher);
  return writeFileAtomically(path, csvOfTable(voucherTable(voucher), true));
}

}  // namespace fa
