#pragma once
// The month's voucher (schedule/Voucher.h) as a file for the accounting
// software: a workbook in the register list's form (one sheet 记账凭证, the
// header row bold and frozen, 日期 a date cell, 凭证号 a whole number, the
// amounts numbers shown #,##0.00, 科目代码 a text so that its digits stay as
// they are), or CSV with the UTF-8 mark when the name ends in .csv (amounts
// as the grids show them, which spreadsheets read as numbers).
//
// Written whole or not at all: on failure an earlier file at path is
// unchanged.

#include <string>

#include "schedule/Voucher.h"
#include "store/Status.h"

namespace fa {

// The workbook whatever the name (the tool's --xlsx).
Status writeVoucherWorkbook(const std::string& path, const Voucher& voucher);
// The workbook, or CSV when the name says so (the window's 导出凭证).
Status writeVoucherFile(const std::string& path, const Voucher& voucher);

}  // namespace fa
