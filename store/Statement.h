#pragma once
// Statement helpers shared by SqliteDB and SqliteTable: run GBK-converted SQL
// with bound parameters on a connection handle. Internal to the store.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/SqliteDataset.h"
#include "store/Value.h"

struct sqlite3;

namespace fa::detail {

// A dataset over the prepared statement; without a statement when the
// connection is null, the SQL is empty or rejected, or a text has no GBK form.
SqliteDataset query(const std::shared_ptr<sqlite3>& connection, std::string_view sql,
                    const std::vector<Value>& params);

// Runs a statement to its end; true when it completed.
bool execute(const std::shared_ptr<sqlite3>& connection, std::string_view sql,
             const std::vector<Value>& params);

// SqliteDB::readAll on a connection handle.
std::vector<std::string> readAll(const std::shared_ptr<sqlite3>& connection,
                                 std::string_view tableOrSql, bool withHeader);

}  // namespace fa::detail
