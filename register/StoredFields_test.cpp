#include "register/StoredFields.h"

#include <gtest/gtest.h>

namespace fa {
namespace {

TEST(StoredFields, MonthlyAmountOnNinetyPercentAndWhatAccumulatedUntilToday) {
  const Date today{2010, 9, 17};
  const struct {
    const char* cost;
    int years;
    const char* start;
    double monthly, accumulated, net;
  } cases[] = {
      {"7200", 5, "20100115", 108, 864, 6336},     // eight months to September
      {"7200", 5, "20100930", 108, 0, 7200},       // starts this month
      {"12000", 10, "20090601", 90, 1350, 10650},  // fifteen months
      {"1500.50", 1, "20100817", 112.5375, 112.5375, 1387.9625},
      {"abc", 5, "20100115", 0, 0, 0},  // not a number counts as 0
  };
  for (const auto& c : cases) {
    const StoredFields fields = storedFields(c.cost, c.years, dateOfText(c.start), today);
    EXPECT_DOUBLE_EQ(c.monthly, fields.monthly) << c.cost << " " << c.start;
    EXPECT_DOUBLE_EQ(c.accumulated, fields.accumulated) << c.cost << " " << c.start;
    EXPECT_DOUBLE_EQ(c.net, fields.net) << c.cost << " " << c.start;
  }
}

}  // namespace
}  // namespace fa
