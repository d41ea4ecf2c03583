#include "register/DateText.h"

#include <gtest/gtest.h>

namespace fa {
namespace {

TEST(DateOfText, ReadsEveryWrittenForm) {
  struct Case {
    const char* text;
    Date want;
  } cases[] = {
      {"20100917", {2010, 9, 17}},
      {"2010-9-17", {2010, 9, 17}},
      {"2010/09/17", {2010, 9, 17}},
      {"2010.9.17", {2010, 9, 17}},
      {"2010:9:17", {2010, 9, 17}},
      {"2010年9月17日", {2010, 9, 17}},
      {"2010年9月17", {2010, 9, 17}},
      {"２０１０／９／１７", {2010, 9, 17}},
      {"2010-09-17 13:45:00", {2010, 9, 17}},  // a time of day does not count
      {"2010年9月17日8时", {2010, 9, 17}},
      {"20000229", {2000, 2, 29}},
      {"100-1-1", {100, 1, 1}},
      {"99991231", {9999, 12, 31}},
      // Everything unreadable stands for 1 January 100.
      {"", kUnreadableDate},
      {"abc", kUnreadableDate},
      {"20100230", kUnreadableDate},
      {"19000229", kUnreadableDate},
      {"2010年9月31日", kUnreadableDate},
      {"2010-13-01", kUnreadableDate},
      {"2010-00-10", kUnreadableDate},
      {"99-1-1", kUnreadableDate},
      {"201009175", kUnreadableDate},
      {"2010--9", kUnreadableDate},
      {"2010月9年17日", kUnreadableDate},
  };
  for (const Case& c : cases) {
    const Date got = dateOfText(c.text);
    EXPECT_EQ(c.want, got) << c.text << " gave " << dateText(got);
  }
}

TEST(DateText, NoLeadingZeros) {
  EXPECT_EQ("2010年9月17日", dateText({2010, 9, 17}));
  EXPECT_EQ("100年1月1日", dateText(kUnreadableDate));
}

TEST(CompactDateText, JoinsThePartsBeforeEachUnit) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"2010年9月17日", "20100917"},
      {"2010年9月31日", "20100931"},  // the month bound: day 31 for every month
      {"2010年2月31日", "20100231"},
      {"2010年12月1日", "20101201"},
      {"2010年9月17日8时5分3秒", "20100917080503"},
      {"9月17日", "0917"},
      {"2010年", "2010"},
      {"2010-09-17", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, compactDateText(c.text)) << c.text;
}

// Every way in reads a typed date so: the record page's form for the forms
// with separators, every other text as it was.
// The key of a month's end is the compact form of its 31st, which every
// stored date of the month sorts before or equals.
TEST(MonthEndKey, IsTheCompactFormOfTheThirtyFirst) {
  const Date cases[] = {{2010, 1, 17}, {2010, 2, 1}, {1999, 12, 31}, {2024, 9, 30}};
  for (const Date& d : cases) {
    const std::string key = monthEndKey(d);
    EXPECT_EQ(compactDateText(std::to_string(d.year) + "年" + std::to_string(d.month) + "月31日"),
              key)
        << d.year << "-" << d.month;
  }
}

TEST(TypedDateText, SeparatedFormsTakeThePagesForm) {
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"2019-03-15", "2019年3月15日"},
      {"2019/3/15", "2019年3月15日"},
      {"2019.3.5", "2019年3月5日"},
      {"2019-3-05", "2019年3月5日"},
      {"2010-02-30", "2010年2月30日"},  // the rules tell that there is no such day
      {"999-1-1", "999年1月1日"},
      {"2019年3月15日", "2019年3月15日"},
      {"2019年03月15日", "2019年03月15日"},
      // Any other text as it was.
      {"", ""},
      {"20190315", "20190315"},
      {"2019-3/15", "2019-3/15"},
      {"2019-3-15-", "2019-3-15-"},
      {"2019-3", "2019-3"},
      {"12019-3-15", "12019-3-15"},
      {"2019-123-1", "2019-123-1"},
      {"2019-1-123", "2019-1-123"},
      {"2019:3:15", "2019:3:15"},
      {" 2019-3-15", " 2019-3-15"},
      {"２０１９-3-15", "２０１９-3-15"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.shown, typedDateText(c.typed)) << "\"" << c.typed << "\"";
  }
}

TEST(MonthsElapsed, CalendarMonthsOnly) {
  struct Case {
    Date selected, start;
    int want;
  } cases[] = {
      {{2010, 9, 1}, {2010, 9, 30}, 0},
      {{2011, 1, 1}, {2010, 12, 31}, 1},
      {{2010, 8, 31}, {2010, 9, 1}, -1},
      {{2015, 9, 17}, {2010, 9, 17}, 60},
      {{2010, 9, 17}, kUnreadableDate, (2010 - 100) * 12 + 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.want, monthsElapsed(c.selected, c.start))
        << dateText(c.selected) << " from " << dateText(c.start);
  }
}

}  // namespace
}  // namespace fa
