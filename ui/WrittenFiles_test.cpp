#include "ui/WrittenFiles.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "testing/TestDatabase.h"

namespace fa {
namespace {

// A desktop launcher of our own first on PATH: it writes what it was given
// into a file beside it and ends with the exit status given.
class FakeLauncher {
 public:
  explicit FakeLauncher(int exitStatus) : m_oldPath(qgetenv("PATH")) {
    const std::string script = m_dir.file("xdg-open");
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << given() << ".part\"\nmv \""
                          << given() << ".part\" \"" << given() << "\"\nexit " << exitStatus
                          << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    qputenv("PATH", QByteArray::fromStdString(m_dir.path().string()) + ":" + m_oldPath);
  }
  ~FakeLauncher() { qputenv("PATH", m_oldPath); }

  std::string given() const { return m_dir.file("given"); }

 private:
  test::TempDir m_dir;
  QByteArray m_oldPath;
};

TEST(WrittenFiles, TheLauncherIsGivenThePathAndItsFailureIsToldWhenItEnds) {
  test::TempDir dir;
  const std::string file = dir.file("2010年9月份固定资产折旧明细表.xlsx");
  for (const int status : {0, 3, 4}) {
    SCOPED_TRACE(status);
    FakeLauncher launcher(status);
    int failures = 0;
    EXPECT_TRUE(openWithDesktop(QUrl::fromLocalFile(QString::fromStdString(file)),
                                [&failures] { ++failures; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(launcher.given()); }, 5000));
    EXPECT_EQ(file, test::readFile(launcher.given()));
    if (status == 0) {
      QTest::qWait(300);  // its end has been seen by then
      EXPECT_EQ(0, failures);
    } else {
      EXPECT_TRUE(QTest::qWaitFor([&] { return failures > 0; }, 5000));
      EXPECT_EQ(1, failures);
    }
  }
}

}  // namespace
}  // namespace fa
