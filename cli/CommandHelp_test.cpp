#include "cli/CommandHelp.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "testing/TestCli.h"

namespace fa {
namespace {

using test::CliRun;

class CommandHelpTest : public test::CliTest {};

// The options a usage names: every --word.
std::set<std::string> optionsOf(std::string_view usage) {
  std::set<std::string> options;
  const std::string text(usage);
  const std::regex option("--[a-z-]+");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it) {
    options.insert(it->str());
  }
  return options;
}

// help, --help and -h list every command with its usage and what it does, on
// standard output.
TEST_F(CommandHelpTest, HelpListsEveryCommandWithItsUsage) {
  for (const char* asked : {"help", "--help", "-h"}) {
    SCOPED_TRACE(asked);
    const CliRun listed = run(asked);
    EXPECT_EQ(0, listed.status);
    EXPECT_EQ("", listed.err);
    EXPECT_TRUE(listed.out.starts_with("用法：fixed-assets-cli 命令")) << listed.out;
    for (const CommandHelp& command : commandHelp()) {
      EXPECT_NE(std::string::npos, listed.out.find("  " + std::string(command.name) + " "))
          << command.name;
      EXPECT_NE(std::string::npos, listed.out.find(std::string(command.summary))) << command.name;
      EXPECT_NE(std::string::npos,
                listed.out.find("fixed-assets-cli " + std::string(command.usage) + "\n"))
          << command.name;
    }
  }
}

// help COMMAND and COMMAND --help give its usage, what it does and a line for
// each of its options.
TEST_F(CommandHelpTest, HelpOfACommandExplainsEachOfItsOptions) {
  for (const char* arguments : {"help schedule", "schedule --help"}) {
    SCOPED_TRACE(arguments);
    const CliRun told = run(arguments);
    EXPECT_EQ(0, told.status);
    EXPECT_EQ("", told.err);
    EXPECT_EQ(helpText(*findCommandHelp("schedule")), told.out);
  }
  const CliRun schedule = run("help schedule");
  EXPECT_TRUE(schedule.out.starts_with(
      "用法：fixed-assets-cli schedule --db PATH --month YYYY-MM [--format tsv|csv] [--explain]\n"
      "打印某月的固定资产折旧明细表"))
      << schedule.out;
  EXPECT_NE(std::string::npos, schedule.out.find("  --month YYYY-MM   月份，如 2024-05\n"))
      << schedule.out;
}

// A new command's options are all explained, or this fails: every option of
// every usage has its line in the command's help, in the usage's own words
// and once only.
TEST(CommandHelp, EveryOptionOfEveryUsageIsExplainedOnce) {
  for (const CommandHelp& command : commandHelp()) {
    SCOPED_TRACE(std::string(command.name));
    EXPECT_FALSE(command.summary.empty());
    EXPECT_TRUE(command.usage.starts_with(std::string(command.name) + " "));
    const std::string text = helpText(command);
    for (const std::string& option : optionsOf(command.usage)) {
      const std::size_t line = text.find("\n  " + option + " ");
      EXPECT_NE(std::string::npos, line) << option << " in\n" << text;
      EXPECT_EQ(std::string::npos, text.find("\n  " + option + " ", line + 1)) << option;
    }
  }
  EXPECT_NE(nullptr, findCommandHelp("voucher"));
  EXPECT_NE(nullptr, findCommandHelp("accounts"));
  EXPECT_EQ(nullptr, findCommandHelp("nosuch"));
  EXPECT_EQ("", usageOf("nosuch"));
  EXPECT_EQ("reopen --db PATH", usageOf("reopen"));
}

// What the tool cannot run: one line on standard error in Chinese, status 2,
// nothing on standard output.
TEST_F(CommandHelpTest, AnUnknownCommandIsOneChineseLine) {
  const struct {
    const char* arguments;
    const char* says;
  } cases[] = {
      {"", "fixed-assets-cli: 缺少命令；“fixed-assets-cli help”列出全部命令\n"},
      {"nosuch", "fixed-assets-cli: 没有命令“nosuch”；“fixed-assets-cli help”列出全部命令\n"},
      {"help nosuch", "fixed-assets-cli: 没有命令“nosuch”；“fixed-assets-cli help”列出全部命令\n"},
      {"help log tax",
       "fixed-assets-cli: help 只说明一个命令；“fixed-assets-cli help”列出全部命令\n"},
  };
  for (const auto& c : cases) {
    const CliRun refused = run(c.arguments);
    EXPECT_EQ(2, refused.status) << c.arguments;
    EXPECT_EQ(c.says, refused.err) << c.arguments;
    EXPECT_EQ("", refused.out) << c.arguments;
  }
}

// Every command the help lists is one the tool runs: called without its
// arguments, each answers in its own words, never as an unknown command.
TEST_F(CommandHelpTest, EveryCommandOfTheHelpIsOneTheToolRuns) {
  for (const CommandHelp& command : commandHelp()) {
    const CliRun ran = run(std::string(command.name));
    EXPECT_EQ(std::string::npos, ran.err.find("没有命令")) << command.name << ": " << ran.err;
    EXPECT_NE("", ran.err) << command.name;
  }
}

}  // namespace
}  // namespace fa
