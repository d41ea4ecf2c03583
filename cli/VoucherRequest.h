#pragma once
// What fixed-assets-cli voucher shares with the module that writes its
// workbook: reading the arguments and making the month's voucher from a
// register opened read-only. No Qt. Its refusals are Chinese.
//
//   voucher --db PATH --month YYYY-MM [--number N] [--format tsv|csv] [--xlsx FILE]

#include <string>
#include <vector>

#include "register/DateText.h"
#include "schedule/Voucher.h"
#include "store/Status.h"

namespace fa {

struct VoucherRequest {
  std::string db;
  Date month;
  int number = 1;  // 凭证号
  bool csv = false;
  std::string xlsx;  // empty: not asked for
};

std::string voucherUsage();

// Reads the arguments. A failure is the line to print: what is wrong and the
// usage. The workbook named is checked to be replaceable; nothing is opened
// or written.
Status parseVoucherRequest(const std::vector<std::string>& args, VoucherRequest& request);

// Opens the register read-only, computes the month's allocation and makes
// its voucher under the register's accounts; the allocation's cross-foot
// lines go to `warnings`. A month without depreciation fails in those words
// (voucherOf). `voucher` is complete only on success.
Status loadVoucher(const VoucherRequest& request, Voucher& voucher,
                   std::vector<std::string>& warnings);

// Tells the warnings on standard error and prints the voucher on standard
// output: TSV, or CSV (without the UTF-8 mark: it is for programs).
Status printVoucher(const Voucher& voucher, const std::vector<std::string>& warnings, bool csv);

}  // namespace fa
