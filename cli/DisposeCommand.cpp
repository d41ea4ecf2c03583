#include "cli/DisposeCommand.h"

#include <cstdio>
#include <map>
#include <optional>

#include "cli/CommandArguments.h"
#include "register/Disposals.h"
#include "register/Register.h"
#include "store/GbkCodec.h"

namespace fa {
namespace {

constexpr const char* kDisposeUsage =
    "dispose --db PATH --name NAME --month YYYY-MM --way WAY [--proceeds X] [--note TEXT]";
constexpr const char* kUndisposeUsage = "undispose --db PATH --name NAME";

std::string failureText(const Outcome& outcome, const std::string& name) {
  switch (outcome.failure) {
    case Outcome::Failure::AssetGone:
      return "no asset named '" + name + "'";
    case Outcome::Failure::NameNotUnique:
      return std::to_string(outcome.rows) + " assets are named '" + name + "'";
    case Outcome::Failure::BadDisposal:
      return outcome.detail;
    default:
      return "cannot write the disposal: " + outcome.detail;
  }
}

}  // namespace

int runDisposeCommand(const std::vector<std::string>& args) {
  const char* command = "dispose";
  std::map<std::string, std::string> options{{"--db", ""},  {"--name", ""},     {"--month", ""},
                                             {"--way", ""}, {"--proceeds", ""}, {"--note", ""}};
  if (const Status status = readOptions(args, options); !status.ok()) {
    return fail(command, status.error + " (usage: " + kDisposeUsage + ")");
  }
  for (const char* needed : {"--db", "--name", "--month", "--way"}) {
    if (options[needed].empty()) return fail(command, std::string("usage: ") + kDisposeUsage);
  }
  const std::optional<Date> month = parseMonth(options["--month"]);
  if (!month) {
    return fail(command,
                "malformed month '" + options["--month"] + "' (expected YYYY-MM, e.g. 2015-01)");
  }
  const Disposal disposal{options["--name"], *month, options["--way"], options["--proceeds"],
                          options["--note"]};
  if (!gbk::canEncode(disposal.note) || !gbk::canEncode(disposal.name)) {
    return fail(command, "the name or the note holds characters the register cannot store");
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
    return fail(command, status.error + " (usage: " + kUndisposeUsage + ")");
  }
  if (options["--db"].empty() || options["--name"].empty()) {
    return fail(command, std::string("usage: ") + kUndisposeUsage);
  }
  Register reg;
  if (const Status status = openRegister(options["--db"], reg); !status.ok()) {
    return fail(command, status.error);
  }
  const Outcome undone = undoDisposal(reg, options["--name"]);
  if (undone.failure == Outcome::Failure::AssetGone) {
    return fail(command, "'" + options["--name"] + "' has no disposal");
  }
  if (!undone.ok()) return fail(command, failureText(undone, options["--name"]));
  return 0;
}

}  // namespace fa
