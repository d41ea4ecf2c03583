// Which shared libraries each command loads: schedule, summary, year, tax,
// init-db, register and import start without Qt at all, export without Qt's GUI
// libraries; only pdf needs them. The zip library comes only with a
// workbook. The dynamic loader itself reports what it loads (LD_DEBUG=libs).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/TestCli.h"

namespace fa {
namespace {

class CommandLibrariesTest : public test::CliTest {};

TEST_F(CommandLibrariesTest, OnlyThePdfCommandLoadsQtsGuiLibraries) {
  const std::string db = test::shellQuoted(m_db);
  const std::string out = test::shellQuoted(m_out.string());
  // An empty register, its list as CSV and as a workbook, imported again.
  const std::string empty = test::shellQuoted(m_dir.file("empty.sdb"));
  const std::string csv = test::shellQuoted(m_dir.file("list.csv"));
  const std::string xlsx = test::shellQuoted(m_dir.file("list.xlsx"));
  const std::vector<std::string> noQt = {"libQt6"}, noQtNorZip = {"libQt6", "libzip"};
  const struct {
    std::string arguments;
    std::vector<std::string> absent;  // no library whose name starts so may load
  } cases[] = {
      {"schedule --db " + db + " --month 2015-06", noQtNorZip},
      {"schedule --db " + db + " --month 2015-06 --format csv", noQtNorZip},
      {"init-db " + test::shellQuoted(m_dir.file("new.sdb")) + " --demo", noQtNorZip},
      {"summary --db " + db + " --month 2015-06", noQt},
      {"year --db " + db + " --year 2015 --format csv", noQt},
      {"tax --db " + db + " --year 2015", noQt},
      {"export --db " + db + " --month 2015-06 --category 1 --template " +
           test::shellQuoted(FA_TEMPLATE_PATH) + " --out " + out + "/a.xlsx",
       {"libQt6Gui"}},
      {"init-db " + empty, noQtNorZip},
      {"register --db " + db, noQtNorZip},
      {"register --db " + empty + " --format csv --out " + csv, noQtNorZip},
      {"register --db " + empty + " --format xlsx --out " + xlsx, noQt},
      {"import --db " + empty + " " + csv, noQtNorZip},
      {"import --db " + empty + " " + xlsx, noQt},
  };
  for (const auto& c : cases) {
    const test::CliRun run =
        test::runCli(std::string("LD_DEBUG=libs ") + FA_CLI_PATH, c.arguments, m_scratch.string());
    EXPECT_EQ(0, run.status) << c.arguments << "\n" << run.err;
    // The loader names every library it initialises; the command's own run
    // must not have needed these.
    ASSERT_NE(std::string::npos, run.err.find("calling init:")) << c.arguments;
    for (const std::string& absent : c.absent) {
      EXPECT_EQ(std::string::npos, run.err.find(absent)) << c.arguments << ": " << absent;
    }
  }
}

}  // namespace
}  // namespace fa
