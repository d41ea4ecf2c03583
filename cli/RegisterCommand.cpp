#include "cli/RegisterCommand.h"

#include <cstdio>
#include <map>

#include "cli/CommandArguments.h"
#include "cli/CommandHelp.h"
#include "cli/CommandModule.h"
#include "cli/SheetFiles.h"
#include "formats/CsvTable.h"
#include "register/Import.h"
#include "register/Register.h"
#include "store/AtomicFile.h"

namespace fa {
namespace {

const std::string kUsage = usageOf("register");

constexpr std::string_view kCommand = "register";

}  // namespace

int runRegisterCommand(const std::vector<std::string>& args) {
  std::map<std::string, std::string> options{{"--db", ""}, {"--format", "tsv"}, {"--out", ""}};
  if (const Status status = readOptions(args, options); !status.ok()) {
    return fail(kCommand, status.error + "（用法：" + kUsage + "）");
  }
  const std::string& path = options["--db"];
  const std::string& format = options["--format"];
  const std::string& out = options["--out"];
  if (path.empty()) return fail(kCommand, "用法：" + kUsage);
  if (format != "tsv" && format != "csv" && format != "xlsx") {
    return fail(kCommand, badFormatText(format, "tsv、csv 或 xlsx"));
  }
  if (format == "xlsx" && out.empty()) {
    return fail(kCommand, "xlsx 格式须用 --out FILE 给出文件（用法：" + kUsage + "）");
  }
  if (!out.empty()) {
    if (const Status replaceable = checkReplaceable(out); !replaceable.ok()) {
      return fail(kCommand, replaceable.error);
    }
  }
  Register reg;
  if (const Status status = openRegister(path, reg); !status.ok())
    return fail(kCommand, status.error);
  TextTable list;
  if (!readAssetList(reg, list).ok()) return fail(kCommand, "无法读取登记簿 " + path);

  if (format == "xlsx") {
    std::string error;
    const auto write =
        reinterpret_cast<WriteListWorkbook>(moduleFunction("sheet", kWriteListWorkbook, error));
    if (write != nullptr) write(&out, &list, &error);
    return error.empty() ? 0 : fail(kCommand, error);
  }
  // A file gets the UTF-8 mark a spreadsheet needs; standard output stays plain.
  const std::string text = format == "csv" ? csvOfTable(list, !out.empty()) : tsvOfTable(list);
  if (!out.empty()) {
    if (const Status written = writeFileAtomically(out, text); !written.ok()) {
      return fail(kCommand, written.error);
    }
    return 0;
  }
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return fail(kCommand, "无法写入标准输出");
  }
  return 0;
}

}  // namespace fa
