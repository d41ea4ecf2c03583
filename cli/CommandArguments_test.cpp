#include "cli/CommandArguments.h"

#include <gtest/gtest.h>

namespace fa {
namespace {

// Every command reads its arguments through readOptions: a value is never
// taken from the next option, never given twice, and a file is never named
// by an empty text.
TEST(CommandArguments, OptionsAreReadOnceEachWithTheirValues) {
  const struct {
    std::vector<std::string> args;
    const char* error;  // empty: read
    const char* out;    // the value of --out when read
  } cases[] = {
      {{"--db", "a.sdb", "--out", "x.csv"}, "", "x.csv"},
      {{"--db", "a.sdb", "--switch", "f.csv"}, "", ""},
      {{"--db"}, "missing value after --db", ""},
      {{"--out", "--db", "a.sdb"}, "missing value after --out", ""},
      {{"--out", "--switch"}, "missing value after --out", ""},
      {{"--db", "a.sdb", "--db", "b.sdb"}, "--db is given twice", ""},
      {{"--switch", "--switch"}, "--switch is given twice", ""},
      {{"--out", ""}, "empty file name after --out", ""},
      {{"--db", "a.sdb", "f.csv", "g.csv"}, "unexpected argument 'g.csv'", ""},
      {{"--other", "1"}, "unexpected argument '--other'", ""},
  };
  for (const auto& c : cases) {
    std::map<std::string, std::string> options{{"--db", ""}, {"--out", ""}};
    std::vector<std::string> plain;
    const ArgumentShape shape{.switches = {"--switch"}, .plain = &plain, .plainCount = 1};
    const Status status = readOptions(c.args, options, shape);
    const std::string joined = testing::PrintToString(c.args);
    EXPECT_EQ(c.error, status.error) << joined;
    if (status.ok()) {
      EXPECT_EQ(c.out, options["--out"]) << joined;
    }
  }
}

}  // namespace
}  // namespace fa
