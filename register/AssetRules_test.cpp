#include "register/AssetRules.h"

#include <gtest/gtest.h>

namespace fa {
namespace {

using enum AssetField;
using enum FieldFault;

AssetFields lathe() {
  return {"生产设备", "2024年5月17日", "2024年6月1日", "车床", "3", "1500.50", 2};
}

TEST(AssetRules, EveryProblemOfTheTypedFieldsInTheRecordPagesOrder) {
  const struct {
    const char* what;
    void (*change)(AssetFields&);
    std::vector<FieldProblem> problems;
  } cases[] = {
      {"complete", [](AssetFields&) {}, {}},
      {"no start date", [](AssetFields& f) { f.start.clear(); }, {{Start, Missing}}},
      {"cost without decimals", [](AssetFields& f) { f.cost = "1500"; }, {}},
      {"cost with a point only", [](AssetFields& f) { f.cost = "1500."; }, {}},
      {"cost of cents only", [](AssetFields& f) { f.cost = ".5"; }, {}},
      {"everything empty",
       [](AssetFields& f) { f = {}; },
       {{Category, Missing},
        {Received, Missing},
        {Start, Missing},
        {Name, Missing},
        {Quantity, Missing},
        {Cost, Missing},
        {Department, Missing}}},
      {"department 7", [](AssetFields& f) { f.department = 7; }, {{Department, Missing}}},
      {"no such day",
       [](AssetFields& f) { f.received = "2023年2月30日"; },
       {{Received, NoSuchDay}}},
      {"no 13th month", [](AssetFields& f) { f.start = "2023年13月1日"; }, {{Start, NoSuchDay}}},
      {"not written with units",
       [](AssetFields& f) { f.received = "2024-05-17"; },
       {{Received, BadDate}}},
      {"no day", [](AssetFields& f) { f.start = "2024年5月"; }, {{Start, BadDate}}},
      {"a year of three digits",
       [](AssetFields& f) { f.received = "999年1月1日"; },
       {{Received, BadDate}}},
      {"a decimal quantity", [](AssetFields& f) { f.quantity = "2.5"; }, {{Quantity, NotQuantity}}},
      {"full-width digits", [](AssetFields& f) { f.quantity = "３"; }, {{Quantity, NotQuantity}}},
      {"ten digits", [](AssetFields& f) { f.quantity = "1234567890"; }, {{Quantity, NotQuantity}}},
      {"thousands commas", [](AssetFields& f) { f.cost = "1,500.00"; }, {{Cost, NotCost}}},
      {"three decimals", [](AssetFields& f) { f.cost = "1500.505"; }, {{Cost, NotCost}}},
      {"a point alone", [](AssetFields& f) { f.cost = "."; }, {{Cost, NotCost}}},
      {"negative", [](AssetFields& f) { f.cost = "-5"; }, {{Cost, NotCost}}},
      {"emoji in the name", [](AssetFields& f) { f.name = "车床😀"; }, {{Name, NotStorable}}},
      {"all the kinds at once",
       [](AssetFields& f) {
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
    AssetFields fields = lathe();
    c.change(fields);
    EXPECT_EQ(c.problems, fieldProblems(fields)) << c.what;
  }
}

}  // namespace
}  // namespace fa
