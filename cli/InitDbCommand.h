#pragma once

#include <string>
#include <vector>

namespace fa {

// init-db PATH [--password TEXT|-] [--demo]: writes a new database in the
// delivered layout; --demo adds a sample register dated around today. Never
// overwrites an existing file (message on standard error, exit status 1).
// Bad arguments: exit status 2.
int runInitDbCommand(const std::vector<std::string>& args);

}  // namespace fa
