#include "cli/InitDbCommand.h"

#include <cstdio>
#include <ctime>
#include <map>

#include "BuildSettings.h"
#include "cli/CommandArguments.h"
#include "cli/CommandHelp.h"
#include "cli/DemoRegister.h"
#include "register/Logo.h"
#include "store/Schema.h"
#include "store/SqliteDB.h"

namespace fa {

namespace {

constexpr std::string_view kCommand = "init-db";
const std::string kUsage = usageOf("init-db");

// The first line of standard input, without its line end; false when there
// is none.
bool readPasswordLine(std::string& password) {
  std::string line;
  int c = 0;
  while ((c = std::getchar()) != EOF && c != '\n') line += static_cast<char>(c);
  if (line.empty() && c == EOF) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  password = std::move(line);
  return true;
}

}  // namespace

int runInitDbCommand(const std::vector<std::string>& args) {
  std::vector<std::string> plain;
  std::map<std::string, std::string> options{{"--password", settings::kInitialPassword}};
  const ArgumentShape shape{.switches = {"--demo"}, .plain = &plain, .plainCount = 1};
  if (const Status status = readOptions(args, options, shape); !status.ok()) {
    return fail(kCommand, status.error + "（用法：" + kUsage + "）", 2);
  }
  if (plain.empty()) return fail(kCommand, "缺少 PATH（用法：" + kUsage + "）", 2);
  const std::string& path = plain.front();
  const bool demo = options.count("--demo") > 0;
  std::string password = options["--password"];
  // On the command line every user's ps would show it.
  if (password == "-" && !readPasswordLine(password)) {
    return fail(kCommand, "标准输入中没有口令（--password - 读取其第一行）", 2);
  }

  const std::string error = schema::createDatabase(path, {password, makeLogo()}).error;
  if (!error.empty()) return fail(kCommand, error, 1);
  if (demo) {
    SqliteDB db;
    const std::time_t now = std::time(nullptr);
    if (!db.open(path) || !addDemoRegister(db, *std::localtime(&now))) {
      db.close();
      std::remove(path.c_str());
      return fail(kCommand, "无法把示例资产写入 " + path, 1);
    }
  }
  return 0;
}

}  // namespace fa
