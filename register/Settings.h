#pragma once
// The register's settings: the three categories (name, years of use), the six
// department names, the report heading and logo, and the login password.
//
// Each operation works on the Register's connection as it stands: none opens
// or reopens the file (the windows decide when to reconnect). Reads fill
// their out-parameters only on success and leave them unchanged on failure
// (NotRead: closed connection, a table that cannot be read, a read cut short
// by a lock or damage). Every write is one transaction or one statement:
// either it lands whole or the file is as it was (NotWritten).
//
// Table 类别 keeps its three rows and 部门 its six: nothing here adds or
// deletes a row. Texts are UTF-8; one without a GBK form is not written.

#include <array>
#include <string>
#include <vector>

#include "register/ChangeLog.h"
#include "register/Outcome.h"
#include "store/Value.h"

namespace fa {

class Register;

inline constexpr int kDepartmentNameCount = 6;
using DepartmentNames = std::array<std::string, kDepartmentNameCount>;

// The category names the lists show: every distinct 类别名称 in the order the
// file gives them ("Select Distinct 类别名称 from 类别").
Outcome categoryNames(Register& reg, std::vector<std::string>& names);

// The years of use of the category named `category`, as the text stored; the
// empty text when no category has that name.
Outcome categoryYears(Register& reg, const std::string& category, std::string& years);

// Stores the years of use, then the name, of the category now named oldName,
// in one transaction: the years first, while the row still has its old name.
// No row of that name: nothing changes, and that is no failure. Nothing checks
// the texts: a category may be given the name of another one (the lists then
// show the name once) or the empty name.
// Stored assets keep their 资产类别 when the old name is one the schedule's
// grids list literally (电子设备, 生产设备, 运输设备): a grid shows its own
// name and the name now at its position, so they stay in their grid. Assets
// stored under another old name (one that a category got by an earlier
// rename) follow the rename, or they would leave every grid; unless a second
// category carries that old name too, whose assets they may be.
Outcome storeCategory(Register& reg, const std::string& oldName, const std::string& newName,
                      const std::string& years);

// storeCategory within the caller's write transaction (which it neither
// begins nor commits); the category's row of 类别折旧 follows the rename.
// `more` are further fields of the category that changed, for its one
// change-log entry.
Outcome storeCategoryWithin(Register& reg, const std::string& oldName, const std::string& newName,
                            const std::string& years, const std::vector<FieldChange>& more = {});

// The department names in storage order (row n: department n); a file with
// fewer rows gives fewer names.
Outcome departmentNames(Register& reg, std::vector<std::string>& names);

// Stores names[n - 1] as the name of department n, for n = 1 to 6, in one
// transaction. An empty name keeps that department's stored name, and so does
// a department beyond the last row of a file with fewer than six.
Outcome storeDepartmentNames(Register& reg, const DepartmentNames& names);

// The report heading text (公司名.标题 of the first row); the empty text when
// the table has no row.
Outcome headingTitle(Register& reg, std::string& title);

// The logo picture bytes ("Select Distinct 标志 from 公司名", first row); no
// bytes when the table has no row.
Outcome headingLogo(Register& reg, Bytes& logo);

struct ReportHeading {
  std::string title;
  Bytes logo;
};

// Stores the heading text and the logo in the first row of 公司名: an empty
// title keeps the stored title, empty logo bytes keep the stored logo (with
// both empty nothing is written, and that is no failure). Then reads the row
// back into `stored`, also after a write that did not land, so that the
// caller can show what the file holds.
// NotRead: the heading row could not be reached (unreadable table, no row);
// nothing was written and `stored` is unchanged. NotWritten: the row was
// reached but the write did not land; `stored` holds the row as it still is.
Outcome storeHeading(Register& reg, const std::string& title, const Bytes& logo,
                     ReportHeading& stored);

// The stored login password: the enciphered bytes of 密码.口令, first row.
// A table without a row, or a row whose value cannot be read, leaves
// `enciphered` unchanged without failing: the login then compares against
// the previous value. NotRead only when table 密码 cannot be read.
Outcome storedPassword(Register& reg, Bytes& enciphered);

// Replaces the stored password with `enciphered` (the RC4 bytes, see
// store/Rc4.h). NotWritten when the table has no row, the bytes are empty or
// the write did not land.
Outcome storePassword(Register& reg, const Bytes& enciphered);

}  // namespace fa
