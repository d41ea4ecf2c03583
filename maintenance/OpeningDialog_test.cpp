#include "maintenance/OpeningDialog.h"

// The opening balance of an asset from earlier books (期初数…): shown, stored,
// refused with the dialog kept open, cleared; the schedule recomputed.

#include <QApplication>
#include <QDateEdit>
#include <QTimer>
#include <functional>

#include "register/AssetPlans.h"
#include "schedule/ScheduleLine.h"
#include "testing/MainWindowFixture.h"

namespace fa {
namespace {

using test::DatabaseRows;

// 笔记本电脑: cost 72,000.00 at 5 years, 10 %: at most 64,800.00 before the
// residual value, over at most 60 months.
constexpr const char* kAsset = "笔记本电脑";

class OpeningDialogTest : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    openPage(kRecordPage);
    pick(0, 2);
    ASSERT_EQ(kAsset, text("编辑框2"));
  }

  Register& reg() { return session.assetRegister; }

  // Clicks 期初数… and works on the dialog while it is open; it is cancelled
  // afterwards unless the work closed it.
  void withDialog(const std::function<void(OpeningDialog&)>& work) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<OpeningDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      opened = true;
      work(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    click("期初数按钮");
    EXPECT_TRUE(opened) << "no dialog";
  }

  template <typename T>
  static T* field(OpeningDialog& dialog, const char* name) {
    T* widget = dialog.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(nullptr, widget) << name;
    return widget;
  }

  static void fill(OpeningDialog& dialog, QDate month, const char* accumulated,
                   const char* months) {
    field<QDateEdit>(dialog, "期初月份框")->setDate(month);
    field<QLineEdit>(dialog, "期初累计折旧框")->setText(QString::fromUtf8(accumulated));
    field<QLineEdit>(dialog, "期初已提月数框")->setText(QString::fromUtf8(months));
  }

  static void press(OpeningDialog& dialog, const char* button) {
    QTest::mouseClick(field<QPushButton>(dialog, button), Qt::LeftButton);
  }

  std::string accumulatedOnScreen() const {
    return window->schedule().grid(0).text(2, col::kAccumulated);
  }
};

TEST_F(OpeningDialogTest, AStoredBalanceIsShownAgainAndClearedAndTheScheduleFollows) {
  const std::string before = accumulatedOnScreen();
  withDialog([&](OpeningDialog& dialog) {
    EXPECT_FALSE(field<QPushButton>(dialog, "清除期初数")->isEnabled()) << "nothing to clear";
    EXPECT_EQ(QDate(2024, 6, 1), field<QDateEdit>(dialog, "期初月份框")->date())
        << "the month on screen";
    fill(dialog, QDate(2024, 1, 1), "20,000.00", "12");
    press(dialog, "保存期初数");
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_TRUE(messages.shown.empty()) << shownTexts().join('|').toStdString();
  OpeningBalance stored;
  ASSERT_EQ(1, readOpeningBalance(reg(), kAsset, stored).rows);
  EXPECT_EQ((OpeningBalance{{2024, 1, 1}, 2000000, 12}), stored);
  EXPECT_EQ("期初数已保存：笔记本电脑", labelText("状态栏"));
  EXPECT_NE(before, accumulatedOnScreen()) << "recomputed from the balance";

  withDialog([&](OpeningDialog& dialog) {
    EXPECT_EQ(QDate(2024, 1, 1), field<QDateEdit>(dialog, "期初月份框")->date());
    EXPECT_EQ("20,000.00", field<QLineEdit>(dialog, "期初累计折旧框")->text());
    EXPECT_EQ("12", field<QLineEdit>(dialog, "期初已提月数框")->text());
    messages.answers = {Answer::Yes};
    press(dialog, "清除期初数");
    EXPECT_FALSE(dialog.isVisible());
  });
  const Message question{"确定要清除“笔记本电脑”的期初数吗？", "系统提问", MessageIcon::Question,
                         MessageButtons::YesNo, Answer::No};
  EXPECT_EQ(std::vector<Message>{question}, messages.shown);
  EXPECT_EQ(0, readOpeningBalance(reg(), kAsset, stored).rows);
  EXPECT_EQ("期初数已清除：笔记本电脑", labelText("状态栏"));
  EXPECT_EQ(before, accumulatedOnScreen());
}

TEST_F(OpeningDialogTest, ARefusedBalanceIsToldAndTheDialogStaysOpenOnTheField) {
  auto fault = [](const char* text) {
    return Message{QString::fromUtf8(text), "注意：", MessageIcon::Exclamation};
  };
  const struct {
    const char* accumulated;
    const char* months;
    Message message;
    const char* field;
  } cases[] = {
      // 64,800.00 is cost less residual value; one cent more is refused.
      {"64,800.01", "12", fault("期初累计折旧不能超过原值减残值。"), "期初累计折旧框"},
      {"64800.01", "60", fault("期初累计折旧不能超过原值减残值。"), "期初累计折旧框"},
      {"20000", "61", fault("期初已提月数不能超过使用年限的月数。"), "期初已提月数框"},
      {"2万", "12", fault("期初累计折旧填写不正确！请填写金额，如 12,800.00。"), "期初累计折旧框"},
      {"-5", "12", fault("期初累计折旧填写不正确！请填写金额，如 12,800.00。"), "期初累计折旧框"},
      {"20000", "一年", fault("期初已提月数填写不正确！请填写整数，如 12。"), "期初已提月数框"},
      {"20000", "", fault("期初已提月数填写不正确！请填写整数，如 12。"), "期初已提月数框"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.accumulated << " " << c.months);
    const DatabaseRows before = databaseRows();
    messages.shown.clear();
    withDialog([&](OpeningDialog& dialog) {
      fill(dialog, QDate(2024, 1, 1), c.accumulated, c.months);
      press(dialog, "保存期初数");
      EXPECT_TRUE(dialog.isVisible()) << "stays open";
      EXPECT_EQ(field<QWidget>(dialog, c.field), dialog.focusWidget());
      EXPECT_EQ(c.accumulated, field<QLineEdit>(dialog, "期初累计折旧框")->text().toStdString());
    });
    EXPECT_EQ(std::vector<Message>{c.message}, messages.shown);
    OpeningBalance stored;
    EXPECT_EQ(0, readOpeningBalance(reg(), kAsset, stored).rows);
    std::optional<AssetPlan> own;
    ASSERT_TRUE(readOwnAssetPlan(reg(), kAsset, own).ok());
    EXPECT_EQ(std::nullopt, own) << "nothing written";
    EXPECT_EQ(before, databaseRows());
  }
}

TEST_F(OpeningDialogTest, WithoutAPickedAssetThePageSaysSo) {
  startOver();
  openPage(kRecordPage);
  click("期初数按钮");
  const Message pickFirst{"请先在下面的报表中选中一项资产，再设置它的期初数！", "注意：",
                          MessageIcon::Exclamation};
  EXPECT_EQ(std::vector<Message>{pickFirst}, messages.shown);
  EXPECT_EQ(nullptr, QApplication::activeModalWidget());
}

}  // namespace
}  // namespace fa
