// The files export and pdf replace: a full disk or a target that is not a
// regular file leaves what was there untouched, and the command says so in
// one line with exit status 2.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>

#include "testing/SmallDisk.h"
#include "testing/TestCli.h"

namespace fa {
namespace {

namespace fs = std::filesystem;
using test::shellQuoted;

struct Command {
  const char* name;
  const char* file;  // what --out names
};
const Command kCommands[] = {{"export", "report.xlsx"}, {"pdf", "report.pdf"}};

class ReplacedFilesTest : public test::CliTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CliTest::SetUp());
    for (int i = 0; i < 40; ++i) {
      ASSERT_NO_FATAL_FAILURE(test::addAsset(
          m_register,
          {"运输设备", "货车" + std::to_string(i), "1辆", "20130110", "20130115", "150000", 5, 5}));
    }
  }

  test::CliRun write(const Command& command, const std::string& out) const {
    std::string arguments = std::string(command.name) + " --db " + shellQuoted(m_db) +
                            " --month 2015-03 --category 3 --out " + shellQuoted(out);
    if (std::string(command.name) == "export")
      arguments += " --template " + shellQuoted(FA_TEMPLATE_PATH);
    return run(arguments);
  }

  void expectOneLineRefusal(const test::CliRun& refused, const std::string& says) const {
    EXPECT_EQ(2, refused.status) << refused.err;
    EXPECT_EQ(1, std::count(refused.err.begin(), refused.err.end(), '\n')) << refused.err;
    EXPECT_NE(std::string::npos, refused.err.find(says)) << refused.err;
  }
};

TEST_F(ReplacedFilesTest, AFullDiskKeepsThePreviousReport) {
  for (const Command& command : kCommands) {
    // The size of a complete report tells how little room to leave.
    const std::string sized = (m_out / command.file).string();
    ASSERT_EQ(0, write(command, sized).status) << command.name;
    const std::size_t size = fs::file_size(sized);

    test::SmallDisk disk(4 * size + 256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason();
    const std::string out = disk.file(command.file);
    const std::string previous = test::readFile(sized);
    test::writeFile(out, previous);
    disk.fillLeaving(size / 2);

    const test::CliRun refused = write(command, out);
    expectOneLineRefusal(refused, command.file);
    EXPECT_NE(std::string::npos, refused.err.find("No space left on device"))
        << command.name << ": " << refused.err;
    EXPECT_TRUE(test::readFile(out) == previous) << command.name << ": the report was replaced";
    for (const std::string& name : test::filesIn(disk.path()))
      EXPECT_NE('.', name[0]) << command.name << " left a temporary file " << name;
  }
}

// Links are neither followed nor replaced, devices and folders are left alone,
// and nothing else is written (no tz.gif either).
TEST_F(ReplacedFilesTest, TargetsThatAreNotRegularFilesAreRefused) {
  struct Target {
    const char* what;
    bool needsRoot;
    void (*make)(const std::string& path, const std::string& elsewhere);
  };
  const Target targets[] = {
      {"link to a file", false,
       [](const std::string& path, const std::string& elsewhere) {
         fs::create_symlink(elsewhere, path);
       }},
      {"dangling link", false,
       [](const std::string& path, const std::string&) { fs::create_symlink("nowhere", path); }},
      {"folder", false,
       [](const std::string& path, const std::string&) { fs::create_directory(path); }},
      {"character device", true,
       [](const std::string& path, const std::string&) {
         ASSERT_EQ(0, ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)));
       }},
  };
  const std::string elsewhere = m_dir.file("someone-else.txt");
  for (const Command& command : kCommands) {
    for (const Target& target : targets) {
      if (target.needsRoot && ::geteuid() != 0) continue;  // only root makes device nodes
      test::writeFile(elsewhere, "someone else's file");
      const std::string out = (m_out / command.file).string();
      target.make(out, elsewhere);
      struct stat before {};
      ASSERT_EQ(0, ::lstat(out.c_str(), &before));

      expectOneLineRefusal(write(command, out), "不是普通文件");
      struct stat after {};
      ASSERT_EQ(0, ::lstat(out.c_str(), &after)) << command.name << ", " << target.what;
      EXPECT_EQ(before.st_mode, after.st_mode) << command.name << ", " << target.what;
      EXPECT_EQ(before.st_ino, after.st_ino) << command.name << ", " << target.what;
      EXPECT_EQ("someone else's file", test::readFile(elsewhere)) << command.name;
      EXPECT_EQ(std::set<std::string>{command.file}, test::filesIn(m_out))
          << command.name << ", " << target.what;
      fs::remove(out);
    }
  }
}

// The logo file beside the workbook is refused in the same way, before
// anything is written.
TEST_F(ReplacedFilesTest, ALinkInPlaceOfTheLogoFileIsRefused) {
  const std::string elsewhere = m_dir.file("someone-else.gif");
  test::writeFile(elsewhere, "someone else's picture");
  fs::create_symlink(elsewhere, m_out / "tz.gif");
  expectOneLineRefusal(write(kCommands[0], (m_out / "report.xlsx").string()), "tz.gif");
  EXPECT_EQ("someone else's picture", test::readFile(elsewhere));
  EXPECT_TRUE(fs::is_symlink(m_out / "tz.gif"));
  EXPECT_EQ(std::set<std::string>{"tz.gif"}, test::filesIn(m_out));
}

}  // namespace
}  // namespace fa
