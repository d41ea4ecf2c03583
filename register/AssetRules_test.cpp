#include "register/AssetRules.h"

#include <gtest/gtest.h>

#include "register/DateText.h"

namespace fa {
namespace {

using enum AssetField;
using enum FieldFault;

TypedAsset lathe() {
  return {"生产设备", "2024年5月17日", "2024年6月1日", "车床", "3", "1500.50", 2};
}

TEST(AssetRules, EveryProblemOfTheTypedFieldsInTheRecordPagesOrder) {
  const struct {
    const char* what;
    void (*change)(TypedAsset&);
    std::vector<FieldProblem> problems;
  } cases[] = {
      {"complete", [](TypedAsset&) {}, {}},
      {"no start date", [](TypedAsset& f) { f.start.clear(); }, {{Start, Missing}}},
      {"cost without decimals", [](TypedAsset& f) { f.cost = "1500"; }, {}},
      {"cost with a point only", [](TypedAsset& f) { f.cost = "1500."; }, {}},
      {"cost of cents only", [](TypedAsset& f) { f.cost = ".5"; }, {}},
      {"everything empty",
       [](TypedAsset& f) { f = {}; },
       {{Category, Missing},
        {Received, Missing},
        {Start, Missing},
        {Name, Missing},
        {Quantity, Missing},
        {Cost, Missing},
        {Department, Missing}}},
      {"department 7", [](TypedAsset& f) { f.department = 7; }, {{Department, Missing}}},
      {"no such day", [](TypedAsset& f) { f.received = "2023年2月30日"; }, {{Received, NoSuchDay}}},
      {"no 13th month", [](TypedAsset& f) { f.start = "2023年13月1日"; }, {{Start, NoSuchDay}}},
      {"not written with units",
       [](TypedAsset& f) { f.received = "2024-05-17"; },
       {{Received, BadDate}}},
      {"no day", [](TypedAsset& f) { f.start = "2024年5月"; }, {{Start, BadDate}}},
      {"a year of three digits",
       [](TypedAsset& f) { f.received = "999年1月1日"; },
       {{Received, BadDate}}},
      {"a decimal quantity", [](TypedAsset& f) { f.quantity = "2.5"; }, {{Quantity, NotQuantity}}},
      {"full-width digits", [](TypedAsset& f) { f.quantity = "３"; }, {{Quantity, NotQuantity}}},
      {"ten digits", [](TypedAsset& f) { f.quantity = "1234567890"; }, {{Quantity, NotQuantity}}},
      {"thousands commas", [](TypedAsset& f) { f.cost = "1,500.00"; }, {{Cost, NotCost}}},
      {"three decimals", [](TypedAsset& f) { f.cost = "1500.505"; }, {{Cost, NotCost}}},
      {"a point alone", [](TypedAsset& f) { f.cost = "."; }, {{Cost, NotCost}}},
      {"negative", [](TypedAsset& f) { f.cost = "-5"; }, {{Cost, NotCost}}},
      {"emoji in the name", [](TypedAsset& f) { f.name = "车床😀"; }, {{Name, NotStorable}}},
      {"a year before the calendar",
       [](TypedAsset& f) { f.received = "0001年1月1日"; },
       {{Received, YearOutOfRange}}},
      {"a tab in the name", [](TypedAsset& f) { f.name = "车\t床"; }, {{Name, ControlCharacter}}},
      {"a newline in the name",
       [](TypedAsset& f) { f.name = "车床\n"; },
       {{Name, ControlCharacter}}},
      {"a NUL in the name",
       [](TypedAsset& f) { f.name = std::string("车\0床", 7); },
       {{Name, ControlCharacter}}},
      {"an escape in the name",
       [](TypedAsset& f) { f.name = "\x1b[2J车床"; },
       {{Name, ControlCharacter}}},
      {"a C1 control in the name",
       [](TypedAsset& f) { f.name = "车床\xC2\x9B"; },
       {{Name, ControlCharacter}}},
      {"a name of the longest length",
       [](TypedAsset& f) {
         f.name.clear();
         for (std::size_t i = 0; i < kMaxNameChars; ++i) f.name += "车";
       },
       {}},
      {"a name one character longer",
       [](TypedAsset& f) {
         f.name.clear();
         for (std::size_t i = 0; i <= kMaxNameChars; ++i) f.name += "车";
       },
       {{Name, TooLong}}},
      {"all the kinds at once",
       [](TypedAsset& f) {
         f.category.clear();
         f.start = "2023年2月29日";
         f.quantity = "x";
         f.cost = "y";
         f.name = "😀";
       },
       {{Category, Missing},
        {Start, NoSuchDay},
        {Quantity, NotQuantity},
        {Cost, NotCost},
        {Name, NotStorable}}},
  };
  for (const auto& c : cases) {
    TypedAsset fields = lathe();
    c.change(fields);
    EXPECT_EQ(c.problems, fieldProblems(fields)) << c.what;
  }
}

// What the rules let through reaches the register as dates, whichever form
// was typed (each way in turns it into the form the rules check first); the
// register stores each as YYYYMMDD, a year below 1000 with its leading zero.
TEST(AssetRules, FieldsTheRulesLetThroughCarryTheirDatesAsDates) {
  const struct {
    const char* typed;
    Date date;
    const char* stored;
  } cases[] = {
      {"2010-09-17", {2010, 9, 17}, "20100917"},
      {"2010/9/7", {2010, 9, 7}, "20100907"},
      {"2010年9月17日", {2010, 9, 17}, "20100917"},
      {"0999.1.31", {999, 1, 31}, "09990131"},
  };
  for (const auto& c : cases) {
    TypedAsset typed = lathe();
    typed.received = typedDateText(c.typed);
    ASSERT_TRUE(fieldProblems(typed).empty()) << c.typed;
    const AssetFields fields = assetFieldsOf(typed);
    EXPECT_EQ(c.date, fields.received) << c.typed;
    EXPECT_EQ((Date{2024, 6, 1}), fields.start) << c.typed;
    EXPECT_EQ(c.stored, storedDateText(c.date)) << c.typed;
    EXPECT_EQ(typed.name, fields.name);
    EXPECT_EQ(typed.cost, fields.cost);
    EXPECT_EQ(typed.department, fields.department);
  }
}

}  // namespace
}  // namespace fa
