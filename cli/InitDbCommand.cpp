#include "cli/InitDbCommand.h"

#include <cstdio>
#include <ctime>

#include "BuildSettings.h"
#include "cli/CommandArguments.h"
#include "cli/DemoRegister.h"
#include "cli/Logo.h"
#include "store/Schema.h"
#include "store/SqliteDB.h"

namespace fa {

namespace {

constexpr std::string_view kCommand = "init-db";

}  // namespace

int runInitDbCommand(const std::vector<std::string>& args) {
  std::string path;
  std::string password = settings::kInitialPassword;
  bool demo = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--demo") {
      demo = true;
    } else if (args[i] == "--password" && i + 1 < args.size()) {
      password = args[++i];
    } else if (!args[i].starts_with("--") && path.empty()) {
      path = args[i];
    } else {
      return fail(kCommand, "unexpected argument '" + args[i] + "'", 2);
    }
  }
  if (path.empty())
    return fail(kCommand, "missing PATH (usage: init-db PATH [--password TEXT] [--demo])", 2);

  const std::string error = schema::createDatabase(path, {password, makeLogo()}).error;
  if (!error.empty()) return fail(kCommand, error, 1);
  if (demo) {
    SqliteDB db;
    const std::time_t now = std::time(nullptr);
    if (!db.open(path) || !addDemoRegister(db, *std::localtime(&now))) {
      db.close();
      std::remove(path.c_str());
      return fail(kCommand, "cannot write the sample register into " + path, 1);
    }
  }
  return 0;
}

}  // namespace fa
