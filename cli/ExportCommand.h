#pragma once

#include <string>
#include <vector>

namespace fa {

// export --db PATH --month YYYY-MM --category 1|2|3 [--template PATH] [--out PATH]:
// writes the workbook the program's export makes for that month with that
// category shown. The template defaults to moban.xlsx beside the executable,
// the result to <Y>年<M>月份固定资产折旧明细表.xlsx there (in the documents
// folder when the executable's folder cannot be written); the logo file tz.gif
// goes beside the result. Opens nothing. Any failure: one line on standard
// error, exit status 2, no partial file.
int runExportCommand(const std::vector<std::string>& args);

}  // namespace fa
