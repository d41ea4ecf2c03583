// Which shared libraries each command loads: schedule, summary, year and init-db start
// without Qt at all, export without Qt's GUI libraries; only pdf needs them.
// The dynamic loader itself reports what it loads (LD_DEBUG=libs).

#include <gtest/gtest.h>

#include <string>

#include "cli/TestCli.h"

namespace fa {
namespace {

class CommandLibrariesTest : public test::CliTest {};

TEST_F(CommandLibrariesTest, OnlyThePdfCommandLoadsQtsGuiLibraries) {
  const std::string db = test::shellQuoted(m_db);
  const std::string out = test::shellQuoted(m_out.string());
  const struct {
    std::string arguments;
    const char* absent;  // no library whose name starts so may load
  } cases[] = {
      {"schedule --db " + db + " --month 2015-06", "libQt6"},
      {"schedule --db " + db + " --month 2015-06 --format csv", "libQt6"},
      {"init-db " + test::shellQuoted(m_dir.file("new.sdb")) + " --demo", "libQt6"},
      {"summary --db " + db + " --month 2015-06", "libQt6"},
      {"year --db " + db + " --year 2015 --format csv", "libQt6"},
      {"export --db " + db + " --month 2015-06 --category 1 --template " +
           test::shellQuoted(FA_TEMPLATE_PATH) + " --out " + out + "/a.xlsx",
       "libQt6Gui"},
  };
  for (const auto& c : cases) {
    const test::CliRun run =
        test::runCli(std::string("LD_DEBUG=libs ") + FA_CLI_PATH, c.arguments, m_scratch.string());
    EXPECT_EQ(0, run.status) << c.arguments << "\n" << run.err;
    // The loader names every library it initialises; the command's own run
    // must not have needed this one.
    ASSERT_NE(std::string::npos, run.err.find("calling init:")) << c.arguments;
    EXPECT_EQ(std::string::npos, run.err.find(c.absent)) << c.arguments;
  }
}

}  // namespace
}  // namespace fa
