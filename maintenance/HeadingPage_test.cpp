/*
 * Drives the heading page inside the main window and checks a store by its traces: the database
 * rows, the messages and the heading on the schedule page. Tests that expect a change copy the
 * rows first and edit the copy, so a stray change elsewhere fails as well. File choices come from
 * a queue put in place of the dialog, except in the last test, which opens the real one.
 */
#include "maintenance/HeadingPage.h"

#include <QBuffer>
#include <QFileDialog>
#include <QTimer>
#include <deque>
#include <memory>

#include "testing/DamagedDatabases.h"
#include "testing/MainWindowFixture.h"
#include "ui/PictureBox.h"

namespace fa {
namespace {

using test::DatabaseRows;

// The bytes of a small picture file.
Bytes pictureBytes(Qt::GlobalColor colour) {
  // Encoded in memory as a complete PNG, so the same bytes can be written to a file and later
  // compared with the stored logo.
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return Bytes(png.begin(), png.end());
}

// Spells bytes as an SQL blob literal, the form the rows are compared in. Each byte takes two
// upper-case digits, so 0x0A 0xFF gives X'0AFF'; without the padding the first would shrink to one
// digit.
std::string blobLiteral(const Bytes& bytes) {
  std::string literal = "X'";
  for (std::uint8_t b : bytes)
    literal += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper().toStdString();
  return literal + "'";
}

class HeadingPageTest : public test::MainWindowFixture {
 protected:
  // The base class goes first, since opening the page needs its window.
  void SetUp() override {
    MainWindowFixture::SetUp();
    openPage(kHeadingPage);
  }

  // The open-file dialog answers the paths in turn; an empty path is a cancel.
  void answerDialogs(std::deque<QString> paths) {
    chosen = std::move(paths);
    window->findChild<HeadingPage*>()->setLogoChooser([this] {
      // A queue that has run out also answers with a cancel, so a test need list only the choices
      // it cares about.
      const QString path = chosen.empty() ? QString() : chosen.front();
      if (!chosen.empty()) chosen.pop_front();
      return path;
    });
  }

  QString writePicture(const char* name, const Bytes& bytes) {
    const std::string path = dir.file(name);
    test::writeFile(path, std::string(bytes.begin(), bytes.end()));
    return QString::fromStdString(path);
  }

  // The schedule page's logo changes only after a store, the page's own preview as soon as a file
  // is chosen; the two may differ in between.
  const Bytes& shownLogo() const { return control<PictureBox>("图片框1")->pictureBytes(); }
  const Bytes& pageLogo() const { return control<PictureBox>("图片框2")->pictureBytes(); }

  std::deque<QString> chosen;
};

TEST_F(HeadingPageTest, PageShowsTheStoredHeadingAndLogo) {
  EXPECT_EQ("某某电子有限公司", text("编辑框7"));
  EXPECT_EQ(kLogo, pageLogo());
}

TEST_F(HeadingPageTest, StoringANewTitleWithoutANewLogoKeepsTheLogo) {
  DatabaseRows expected = databaseRows();
  type("编辑框7", "宏达精密机械有限公司");
  click("按钮2");

  EXPECT_EQ(std::vector<Message>{confirmSaveQuestion()}, messages.shown);
  // Column 0 of the single heading row is the title, quoted as an SQL literal. The logo in column
  // 1 stays untouched in the copy.
  expected.at("公司名")[0][0] = "'宏达精密机械有限公司'";
  EXPECT_EQ(expected, databaseRows());
  EXPECT_EQ("宏达精密机械有限公司", labelText("标签1"));
  EXPECT_EQ(kLogo, shownLogo());
}

TEST_F(HeadingPageTest, AChosenLogoIsShownAtOnceAndStoredWithTheTitle) {
  const Bytes red = pictureBytes(Qt::red);
  answerDialogs({writePicture("red.png", red), QString()});  // the second dialog is cancelled
  click("更换图标");
  EXPECT_EQ(red, pageLogo());
  EXPECT_FALSE(control<PictureBox>("图片框2")->pixmap().isNull()) << "a picture is shown";
  click("更换图标");
  EXPECT_EQ(red, pageLogo()) << "a cancelled dialog keeps the first choice";

  DatabaseRows expected = databaseRows();
  type("编辑框7", "新标题");
  click("按钮2");

  expected.at("公司名")[0] = {"'新标题'", blobLiteral(red)};
  EXPECT_EQ(expected, databaseRows());
  EXPECT_EQ(red, shownLogo());
  EXPECT_EQ("新标题", labelText("标签1"));
}

TEST_F(HeadingPageTest, ALogoFileGoneBeforeTheStoreLeavesTheLogoAndSaysSo) {
  const QString path = writePicture("gone.png", pictureBytes(Qt::blue));
  answerDialogs({path});
  click("更换图标");
  // Removed after the preview was loaded: the store reads the file again, gets no bytes and so
  // keeps the old logo.
  QFile::remove(path);

  DatabaseRows expected = databaseRows();
  type("编辑框7", "新标题");
  click("按钮2");

  expected.at("公司名")[0][0] = "'新标题'";
  EXPECT_EQ(expected, databaseRows());
  EXPECT_EQ(kLogo, shownLogo());
  const Message gone{QStringLiteral("图标文件“%1”已不存在或无法读取，标志没有更改！").arg(path),
                     "注意：", MessageIcon::Exclamation};
  // The question comes first and the lost file is told after the store, which has written the
  // title all the same.
  EXPECT_EQ((std::vector<Message>{confirmSaveQuestion(), gone}), messages.shown);
}

TEST_F(HeadingPageTest, NothingIsStoredUnlessConfirmedOrWhenTheTitleCannotBeStored) {
  const struct {
    const char* title;
    Answer answer;
    std::vector<Message> shown;
  } cases[] = {
      {"新标题", Answer::No, {confirmSaveQuestion()}},
      {"新标题🏭",
       Answer::Yes,
       {{"标题中有本系统无法保存的字符（如表情符号）！请修改后再保存。", "注意：",
         MessageIcon::Exclamation}}},
  };
  // A logo is waiting as well, so a store that slipped through would change both columns.
  answerDialogs({writePicture("red.png", pictureBytes(Qt::red))});
  click("更换图标");
  const DatabaseRows before = databaseRows();
  for (const auto& c : cases) {
    type("编辑框7", c.title);
    messages.shown.clear();
    // In the second case the Yes is never used: the title is checked before the question, so only
    // the fault is shown.
    messages.answers = {c.answer};
    click("按钮2");
    EXPECT_EQ(c.shown, messages.shown) << c.title;
    EXPECT_EQ(before, databaseRows()) << c.title;
    EXPECT_EQ("某某电子有限公司", labelText("标签1")) << c.title;
  }
}

TEST_F(HeadingPageTest, AStoreThatCannotReachTheFileSaysSoAndShowsTheStoredHeading) {
  const Message notWritten{
      "数据未能写入数据库！数据库可能正被另一个程序使用或无法写入，请稍后再试。", "注意：",
      MessageIcon::Exclamation};
  const struct {
    const char* what;
    bool locked;  // else the file is read-only
  } cases[] = {{"read-only file", false}, {"another process holds the write lock", true}};
  answerDialogs({writePicture("red.png", pictureBytes(Qt::red))});
  click("更换图标");
  const DatabaseRows before = databaseRows();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::UnwritableFile unwritable(dir.file("test.sdb"), c.locked);
    if (!unwritable.active()) {
      // Making a file read-only may have no effect for some accounts, so that case may be skipped;
      // failing to take the lock is an error.
      ASSERT_FALSE(c.locked) << "the lock could not be taken";
      std::cout << "skipped: cannot make a file read-only here\n";
      continue;
    }
    type("编辑框7", "新标题");
    messages.shown.clear();
    click("按钮2");

    EXPECT_EQ((std::vector<Message>{confirmSaveQuestion(), notWritten}), messages.shown);
    EXPECT_EQ("某某电子有限公司", labelText("标签1"));
    EXPECT_EQ(kLogo, shownLogo());
    // Released before the rows are compared, so the comparison does not run against a locked file.
    unwritable.release();
    EXPECT_EQ(before, databaseRows());
  }
}

TEST_F(HeadingPageTest, TheOpenFileDialogOffersEveryFileAsAnIcon) {
  QStringList filters;
  // Queued before the click because the click blocks in the dialog's exec. The timer fires inside
  // that event loop, where the dialog already exists, and reject lets the click return.
  QTimer::singleShot(0, [&] {
    auto* dialog = window->findChild<QFileDialog*>(QStringLiteral("通用对话框1"));
    ASSERT_NE(nullptr, dialog);
    filters = dialog->nameFilters();
    dialog->reject();
  });
  const DatabaseRows before = databaseRows();
  click("更换图标");
  EXPECT_EQ(QStringList{"图标文件(*.*)"}, filters);
  EXPECT_EQ(kLogo, pageLogo()) << "a first dialog cancelled chooses nothing";
  EXPECT_EQ(before, databaseRows());
}

}  // namespace
}  // namespace fa
