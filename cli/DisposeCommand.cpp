#include "cli/DisposeCommand.h"

#include <cstdio>
#include <map>
#include <optional>

#include "cli/CommandArguments.h"
#include "cli/CommandHelp.h"
#include "register/Disposals.h"
#include "register/Register.h"
#include "store/GbkCodec.h"

namespace fa {
namespace {

const std::string kDisposeUsage = usageOf("dispose");
const std::string kUndisposeUsage = usageOf("undispose");

std::string failureText(const Outcome& outcome, const std::string& name) {
  switch (outcome.failure) {
    case Outcome::Failure::AssetGone:
      return "没有名为“" + name + "”的资产";
    case Outcome::Failure::NameNotUnique:
      return "有 " + std::to_string(outcome.rows) + " 项资产名为“" + name + "”";
    case Outcome::Failure::BadDisposal:
      return outcome.detail;
    default:
      return "无法写入处置：" + outcome.detail;
  }
}

}  // namespace

int runDisposeCommand(const std::vector<std::string>& args) {
  const char* command = "dispose";
  std::map<std::string, std::string> options{{"--db", ""},  {"--name", ""},     {"--month", ""},
                                             {"--way", ""}, {"--proceeds", ""}, {"--note", ""}};
  if (const Status status = readOptions(args, options); !status.ok()) {
    return fail(command, status.error + "（用法：" + kDisposeUsage + "）");
  }
  for (const char* needed : {"--db", "--name", "--month", "--way"}) {
    if (options[needed].empty()) return fail(command, "用法：" + kDisposeUsage);
  }
  const std::optional<Date> month = parseMonth(options["--month"]);
  if (!month) {
    return fail(command, badMonthText(options["--month"]));
  }
  const Disposal disposal{options["--name"], *month, options["--way"], options["--proceeds"],
                          options["--note"]};
  if (!gbk::canEncode(disposal.note) || !gbk::canEncode(disposal.name)) {
    return fail(command, "名称或备注中有登记簿无法保存的字符");
  }
  if (const std::string fault = disposalFault(disposal); !fault.empty())
    return fail(command, fault);
  Register reg;
  if (const Status status = openRegister(options["--db"], reg); !status.ok()) {
    return fail(command, status.error);
  }
  const Outcome disposed = disposeAsset(reg, disposal);
  if (!disposed.ok()) return fail(command, failureText(disposed, disposal.name));
  return 0;
}

int runUndisposeCommand(const std::vector<std::string>& args) {
  const char* command = "undispose";
  std::map<std::string, std::string> options{{"--db", ""}, {"--name", ""}};
  if (const Status status = readOptions(args, options); !status.ok()) {
    return fail(command, status.error + "（用法：" + kUndisposeUsage + "）");
  }
  if (options["--db"].empty() || options["--name"].empty()) {
    return fail(command, "用法：" + kUndisposeUsage);
  }
  Register reg;
  if (const Status status = openRegister(options["--db"], reg); !status.ok()) {
    return fail(command, status.error);
  }
  const Outcome undone = undoDisposal(reg, options["--name"]);
  if (undone.failure == Outcome::Failure::AssetGone) {
    return fail(command, "“" + options["--name"] + "”没有处置记录");
  }
  if (!undone.ok()) return fail(command, failureText(undone, options["--name"]));
  return 0;
}

}  // namespace fa
