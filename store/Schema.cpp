#include "store/Schema.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "store/Rc4.h"
#include "store/SqliteDB.h"

namespace fa::schema {

namespace {

std::string assetTableSql() {
  // The text columns keep what was typed (TEXT affinity stores a typed "1,200"
  // or "5" as it stands); the computed amounts are REAL.
  std::string sql = "CREATE TABLE 记录表 (";
  for (size_t i = 0; i < kAssetColumns.size(); ++i) {
    const bool computed = i >= 6;  // 月折旧额 onwards: amounts computed when an asset is added
    sql += std::string(i ? ", " : "") + kAssetColumns[i] + (computed ? " REAL" : " TEXT");
  }
  return sql + ")";
}

bool populate(SqliteDB& db, const NewDatabase& contents) {
  const std::optional<Bytes> password = encipherPassword(contents.password);
  if (!password) return false;
  const char* ddl[] = {
      "CREATE TABLE 类别 (类别名称 TEXT, 有效期限 TEXT)",
      "CREATE TABLE 公司名 (标题 TEXT, 标志 BLOB)",
      "CREATE TABLE 密码 (口令 BLOB)",
      "CREATE TABLE 部门 (部门名称 TEXT)",
      // Each schedule grid lists one category in storage order; an index on the
      // category alone keeps equal keys in row-id order.
      "CREATE INDEX 记录表_资产类别 ON 记录表 (资产类别)",
      "CREATE UNIQUE INDEX 记录表_固定资产名称 ON 记录表 (固定资产名称)",
  };
  if (!db.execute("BEGIN")) return false;
  if (!db.execute(assetTableSql())) return false;
  for (const char* statement : ddl) {
    if (!db.execute(statement)) return false;
  }
  for (const CategoryRow& row : kDefaultCategories) {
    if (!db.execute("INSERT INTO 类别 (类别名称, 有效期限) VALUES (?, ?)",
                    {std::string(row.name), std::string(row.years)})) {
      return false;
    }
  }
  for (const char* name : kDefaultDepartments) {
    if (!db.execute("INSERT INTO 部门 (部门名称) VALUES (?)", {std::string(name)})) return false;
  }
  if (!db.execute("INSERT INTO 公司名 (标题, 标志) VALUES (?, ?)",
                  {std::string(kDefaultHeading), contents.logo})) {
    return false;
  }
  if (!db.execute("INSERT INTO 密码 (口令) VALUES (?)", {*password})) return false;
  return db.execute("COMMIT");
}

}  // namespace

Status createDatabase(const std::string& path, const NewDatabase& contents) {
  // O_EXCL claims the name atomically: an existing file is never opened for writing.
  if (!encipherPassword(contents.password)) {
    return Status::failure("口令中有 GBK 无法表示的字符");
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return Status::failure(path + " 已存在，未作改动");
    return Status::failure("无法创建 " + path + "：" + std::strerror(errno));
  }
  ::close(fd);
  SqliteDB db;
  const bool ok = db.open(path, true) && populate(db, contents);
  db.close();
  if (!ok) {
    std::remove(path.c_str());
    return Status::failure("无法写入新数据库 " + path);
  }
  return Status::success();
}

}  // namespace fa::schema
