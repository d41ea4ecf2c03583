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
      {{"--db"}, "--db 后缺少取值", ""},
      {{"--out", "--db", "a.sdb"}, "--out 后缺少取值", ""},
      {{"--out", "--switch"}, "--out 后缺少取值", ""},
      {{"--db", "a.sdb", "--db", "b.sdb"}, "--db 给出了两次", ""},
      {{"--switch", "--switch"}, "--switch 给出了两次", ""},
      {{"--out", ""}, "--out 后的文件名为空", ""},
      {{"--db", "a.sdb", "f.csv", "g.csv"}, "无法识别的参数“g.csv”", ""},
      {{"--other", "1"}, "无法识别的参数“--other”", ""},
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

// Years, months and the like: digits only, within their range.
TEST(CommandArguments, AWholeNumberIsDigitsWithinItsRange) {
  const struct {
    const char* text;
    std::optional<int> read;
  } cases[] = {
      {"5", 5},
      {"100", 100},
      {"007", 7},
      {"0", std::nullopt},
      {"101", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"2.5", std::nullopt},
      {"", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read, wholeNumber(c.text, 1, 100)) << c.text;
}

}  // namespace
}  // namespace fa
