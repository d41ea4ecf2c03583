#pragma once

#include <string>
#include <vector>

namespace fa {

// register --db PATH [--format tsv|csv|xlsx] [--out FILE]: the register's list of
// assets (资产清单): a header line of the captions 资产类别, 入厂日期, 计提日期,
// 固定资产名称, 数量, 原值, 使用部门, then one line per asset in storage order,
// dates as 2010-09-17, the cost as an amount text (1,500.00), the department
// by name. The form import reads back. To standard output, or to FILE
// (written atomically); xlsx, a workbook with typed cells (ListWorkbook.h),
// only to FILE. Bad arguments or an unreadable file: one line on
// standard error, exit status 2, nothing written.
int runRegisterCommand(const std::vector<std::string>& args);

}  // namespace fa
