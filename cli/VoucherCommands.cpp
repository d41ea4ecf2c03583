#include "cli/VoucherCommands.h"

#include <cstdio>
#include <map>

#include "cli/CommandArguments.h"
#include "cli/CommandHelp.h"
#include "cli/CommandModule.h"
#include "cli/VoucherRequest.h"
#include "register/LedgerAccounts.h"
#include "register/Register.h"

namespace fa {

namespace {

bool print(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

int listAccounts(const char* command, const std::string& path) {
  Register reg;
  if (const Status status = openForReading(path, command, reg); !status.ok()) {
    return fail(command, status.error);
  }
  AccountMap map;
  if (!readAccountMap(reg, map).ok()) return fail(command, unreadableText("折旧科目", path));
  std::string out = "部门\t科目代码\t科目名称\n";
  for (int place = 0; place < kDebitAccountCount; ++place) {
    out += map.names[place] + '\t' + map.debit[place].code + '\t' + map.debit[place].title + '\n';
  }
  out += "贷方\t" + map.credit.code + '\t' + map.credit.title + '\n';
  return print(out) ? 0 : fail(command, "不能写入标准输出");
}

}  // namespace

int runVoucherCommand(const std::vector<std::string>& args) {
  const char* command = "voucher";
  VoucherRequest request;
  if (const Status status = parseVoucherRequest(args, request); !status.ok()) {
    return fail(command, status.error);
  }
  // A workbook needs the file formats' libraries: the module does it all.
  if (!request.xlsx.empty()) {
    std::vector<std::string> moduleArgs{command};
    moduleArgs.insert(moduleArgs.end(), args.begin(), args.end());
    return runModuleCommand("summary", moduleArgs);
  }
  Voucher voucher;
  std::vector<std::string> warnings;
  if (const Status status = loadVoucher(request, voucher, warnings); !status.ok()) {
    return fail(command, status.error);
  }
  if (const Status status = printVoucher(voucher, warnings, request.csv); !status.ok()) {
    return fail(command, status.error);
  }
  return 0;
}

int runAccountsCommand(const std::vector<std::string>& args) {
  const char* command = "accounts";
  std::map<std::string, std::string> options{
      {"--db", ""}, {"--department", ""}, {"--code", ""}, {"--credit", ""}, {"--title", ""}};
  const auto usage = [&](const std::string& what) {
    return fail(command, what + "（用法：" + usageOf(command) + "）");
  };
  if (const Status status = readOptions(args, options); !status.ok()) {
    return usage(status.error);
  }
  const std::string& path = options["--db"];
  const std::string& department = options["--department"];
  const std::string& credit = options["--credit"];
  if (path.empty()) return usage("缺少 --db PATH");
  if (department.empty() && credit.empty()) {
    if (!options["--code"].empty() || !options["--title"].empty()) {
      return usage("--code 和 --title 须与 --department 或 --credit 一起给出");
    }
    return listAccounts(command, path);
  }
  if (!department.empty() && !credit.empty()) return usage("--department 与 --credit 只能给出其一");
  if (!credit.empty() && !options["--code"].empty()) return usage("贷方科目的代码由 --credit 给出");
  if (!department.empty() && options["--code"].empty() && options["--title"].empty()) {
    return usage("缺少 --code CODE 或 --title TITLE");
  }

  Register reg;
  if (const Status status = openRegister(path, reg); !status.ok()) return fail(command, status.error);
  AccountMap map;
  if (!readAccountMap(reg, map).ok()) return fail(command, unreadableText("折旧科目", path));
  int place = -1;
  if (!department.empty()) {
    int found = 0;
    for (int p = 0; p < kDebitAccountCount; ++p) {
      if (map.names[p] == department) {
        place = p;
        ++found;
      }
    }
    if (found == 0) return fail(command, "没有名为“" + department + "”的部门！");
    if (found > 1) {
      return fail(command, "有 " + std::to_string(found) + " 个部门名为“" + department +
                               "”，请先在部门设置中改名！");
    }
  }
  LedgerAccount account = place < 0 ? map.credit : map.debit[place];
  if (place < 0) account.code = credit;
  if (!options["--code"].empty()) account.code = options["--code"];
  if (!options["--title"].empty()) account.title = options["--title"];
  const Outcome stored = storeAccount(reg, place, account);
  if (stored.failure == Outcome::Failure::BadPlan) return fail(command, stored.detail);
  if (!stored.ok()) {
    return fail(command, "不能写入 " + path +
                             (stored.detail.empty() ? std::string() : "（" + stored.detail + "）"));
  }
  const std::string whose = place < 0 ? std::string("贷方科目") : "部门“" + department + "”的科目";
  print("已保存" + whose + "：" + account.code + " " + account.title + "\n");
  return 0;
}

}  // namespace fa
