#include "reports/VoucherFile.h"

#include <algorithm>

#include "formats/CsvTable.h"
#include "register/Import.h"
#include "reports/ListWorkbook.h"
#include "store/AtomicFile.h"

namespace fa {

bool isCsvFileName(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ending = path.substr(path.size() - 4);
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ending == ".csv";
}

Status writeVoucherWorkbook(const std::string& path, const Voucher& voucher) {
  using K = ListColumn;
  static const std::vector<ListColumn> kKinds = {K::Date, K::Text, K::Whole,  K::Text,  K::Text,
                                                 K::Text, K::Text, K::Amount, K::Amount};
  return writeTypedSheet(path, voucherTable(voucher), kKinds, "记账凭证");
}

Status writeVoucherFile(const std::string& path, const Voucher& voucher) {
  if (!isCsvFileName(path)) return writeVoucherWorkbook(path, voucher);
  return writeFileAtomically(path, csvOfTable(voucherTable(voucher), true));
}

}  // namespace fa
