#pragma once

#include <string>
#include <vector>

namespace fa {

// dispose --db PATH --name NAME --month YYYY-MM --way WAY [--proceeds X] [--note TEXT]:
// records that the asset left the company in that month (WAY one of 出售, 报废,
// 毁损, 捐赠, 调出, 盘亏, 其他; proceeds an amount such as 1,200.50), or changes
// the disposal it has. From the next month on the schedule no longer lists it.
// undispose --db PATH --name NAME: undoes the asset's disposal.
// Both append their entry to the change log. Bad arguments, an unknown asset, a
// month before the asset was received, or a file that cannot be written: one
// line on standard error, exit status 2, nothing written.
int runDisposeCommand(const std::vector<std::string>& args);
int runUndisposeCommand(const std::vector<std::string>& args);

}  // namespace fa
