#include "cli/PlanCommands.h"

#include <cstdio>
#include <map>
#include <optional>

#include "cli/CommandArguments.h"
#include "cli/CommandHelp.h"
#include "cli/TaxOptions.h"
#include "register/Amount.h"
#include "register/AssetPlans.h"
#include "register/Register.h"
#include "register/TaxSettings.h"

namespace fa {
namespace {

const std::string kCategoryUsage = usageOf("category");
const std::string kAssetUsage = usageOf("asset");

const std::string kOpeningUsage = usageOf("opening");

// The arguments without the flag, where it stands in place of an option's
// name: the "--option value" pairs readOptions reads. given tells whether it
// was there.
std::vector<std::string> withoutFlag(const std::vector<std::string>& args, const char* flag,
                                     bool& given) {
  std::vector<std::string> pairs;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == flag && pairs.size() % 2 == 0) {
      given = true;
      continue;
    }
    pairs.push_back(args[i]);
  }
  return pairs;
}

std::string methodList() {
  std::string list;
  for (std::size_t m = 0; m < kMethodNames.size(); ++m) {
    list += m == 0 ? "" : m + 1 == kMethodNames.size() ? "或" : "、";
    list += kMethodNames[m];
  }
  return list;
}

// --years, --residual and --method over a plan: those given replace its
// values. The error line of the first that is malformed, empty when none is.
std::string readPlanOptions(std::map<std::string, std::string>& options, AssetPlan& plan) {
  if (const std::string& years = options["--years"]; !years.empty()) {
    const std::optional<int> read = wholeNumber(years, 1, kMostYearsOfUse);
    if (!read) {
      return "使用年限“" + years + "”不正确，应为 1 到 " + std::to_string(kMostYearsOfUse) +
             " 的整数";
    }
    plan.years = *read;
  }
  if (const std::string& rate = options["--residual"]; !rate.empty()) {
    const std::optional<int> read = residualRateOfText(rate);
    if (!read) {
      return "残值率“" + rate + "”不正确，应为 0 到 99.99 之间的百分数，如 10 或 4.5";
    }
    plan.residualRate = *read;
  }
  if (const std::string& method = options["--method"]; !method.empty()) {
    const std::optional<DepreciationMethod> read = methodOfName(method);
    if (!read) return "折旧方法“" + method + "”不正确，应为" + methodList();
    plan.method = *read;
  }
  return {};
}

// The line of a refused write of the asset's plan or opening balance.
std::string assetFailureText(const Outcome& outcome, const std::string& name) {
  switch (outcome.failure) {
    case Outcome::Failure::AssetGone:
      return "没有名为“" + name + "”的资产";
    case Outcome::Failure::NameNotUnique:
      return "有 " + std::to_string(outcome.rows) + " 项资产名为“" + name + "”";
    case Outcome::Failure::BadPlan:
      return outcome.detail;
    case Outcome::Failure::NotRead:
      return "无法读取登记簿";
    default:
      return "无法写入登记簿" +
             (outcome.detail.empty() ? std::string() : "（" + outcome.detail + "）");
  }
}

int listCategories(const char* command, Register& reg, const std::string& path) {
  std::vector<CategorySettings> categories;
  if (!readCategorySettings(reg, categories).ok()) {
    return fail(command, unreadableText("类别", path));
  }
  std::string out =
      "类别名称\t有效期限\t残值率\t折旧方法\t税收分类\t税收年限\t税收方法\t税收残值率\n";
  for (const CategorySettings& c : categories) {
    CategoryTax tax;
    if (!readCategoryTax(reg, c.name, tax).ok()) {
      return fail(command, unreadableText("类别", path));
    }
    // Empty years: the class's minimum (其他: the book's); empty rate: the book's.
    out += c.name + '\t' + c.years + '\t' + residualRateText(c.residualRate) + '\t' +
           std::string(methodName(c.method)) + '\t' + std::string(taxClassName(tax.taxClass)) +
           '\t' + (tax.years ? std::to_string(*tax.years) : "") + '\t' +
           std::string(methodName(tax.method)) + '\t' +
           (tax.residualRate ? residualRateText(*tax.residualRate) : "") + '\n';
  }
  return said(out) ? 0 : fail(command, "无法写入标准输出");
}

}  // namespace

int runCategoryCommand(const std::vector<std::string>& args) {
  const char* command = "category";
  bool apply = false;
  std::map<std::string, std::string> options{
      {"--db", ""},        {"--name", ""},       {"--years", ""},
      {"--residual", ""},  {"--method", ""},     {"--tax-class", ""},
      {"--tax-years", ""}, {"--tax-method", ""}, {"--tax-residual", ""}};
  if (const Status status = readOptions(withoutFlag(args, "--apply-to-assets", apply), options);
      !status.ok()) {
    return fail(command, status.error + "（用法：" + kCategoryUsage + "）");
  }
  const std::string& path = options["--db"];
  const std::string& name = options["--name"];
  const bool storingBook = apply || !options["--years"].empty() || !options["--residual"].empty() ||
                           !options["--method"].empty();
  const bool storingTax = !options["--tax-class"].empty() || !options["--tax-years"].empty() ||
                          !options["--tax-method"].empty() || !options["--tax-residual"].empty();
  if (path.empty() || ((storingBook || storingTax) && name.empty())) {
    return fail(command, "用法：" + kCategoryUsage);
  }
  // The values are checked before the file is opened: a bad one writes nothing.
  AssetPlan given;
  if (const std::string error = readPlanOptions(options, given); !error.empty()) {
    return fail(command, error);
  }
  CategoryTaxOptions taxGiven;
  if (const std::string error = readCategoryTaxOptions(options, taxGiven); !error.empty()) {
    return fail(command, error);
  }
  Register reg;
  if (const Status status = openRegister(path, reg); !status.ok())
    return fail(command, status.error);
  if (name.empty()) return listCategories(command, reg, path);

  CategorySettings settings;
  const Outcome found = readCategorySetting(reg, name, settings);
  if (!found.ok()) return fail(command, unreadableText("类别", path));
  if (found.rows == 0) return fail(command, "没有名为“" + name + "”的资产类别");
  // The tax settings as they will be, checked before either store: the book's
  // store refuses only before it writes, and then the tax's cannot refuse.
  CategoryTax tax;
  if (storingTax) {
    if (!readCategoryTax(reg, name, tax).ok()) {
      return fail(command, unreadableText("类别", path));
    }
    taxGiven.applyTo(tax);
    if (const std::string fault = categoryTaxFault(tax); !fault.empty()) {
      return fail(command, fault);
    }
  }
  std::string said;
  // A name alone stores the settings as they are, as it always did.
  if (storingBook || !storingTax) {
    if (!options["--years"].empty()) settings.years = std::to_string(given.years);
    if (!options["--residual"].empty()) settings.residualRate = given.residualRate;
    if (!options["--method"].empty()) settings.method = given.method;
    const Outcome stored = storeCategorySettings(reg, name, settings, apply);
    if (stored.failure == Outcome::Failure::BadYearsOfUse) {
      return fail(command, "资产类别“" + name + "”的有效期限“" + settings.years + "”不是 1 到 " +
                               std::to_string(kMostYearsOfUse) +
                               " 的整数：请用 --years 给出年限，再把设置用于其资产");
    }
    if (!stored.ok()) return fail(command, assetFailureText(stored, name));
    said = "已保存类别“" + name + "”：有效期限 " + settings.years + "，残值率 " +
           residualRateText(settings.residualRate) + "%，" +
           std::string(methodName(settings.method)) +
           (apply ? "；" + std::to_string(stored.rows) + " 项资产采用了这些设置\n"
                  : "；已有资产保持各自的设置，新添加的资产采用这些设置\n");
  }
  if (storingTax) {
    if (const Outcome stored = storeCategoryTax(reg, name, tax); !stored.ok()) {
      fa::said(said);
      return fail(command, assetFailureText(stored, name));
    }
    said += categoryTaxSaid(name, tax);
  }
  fa::said(said);
  return 0;
}

int runAssetCommand(const std::vector<std::string>& args) {
  const char* command = "asset";
  std::map<std::string, std::string> options{
      {"--db", ""},     {"--name", ""},           {"--years", ""},    {"--residual", ""},
      {"--method", ""}, {"--deduct-at-once", ""}, {"--tax-basis", ""}};
  if (const Status status = readOptions(args, options); !status.ok()) {
    return fail(command, status.error + "（用法：" + kAssetUsage + "）");
  }
  const std::string& name = options["--name"];
  if (options["--db"].empty() || name.empty()) {
    return fail(command, "用法：" + kAssetUsage);
  }
  AssetPlan given;
  if (const std::string error = readPlanOptions(options, given); !error.empty()) {
    return fail(command, error);
  }
  AssetTaxOptions taxGiven;
  if (const std::string error = readAssetTaxOptions(options, taxGiven); !error.empty()) {
    return fail(command, error);
  }
  Register reg;
  if (const Status status = openRegister(options["--db"], reg); !status.ok()) {
    return fail(command, status.error);
  }
  AssetPlan plan;
  if (const Outcome read = readAssetPlan(reg, name, plan); !read.ok()) {
    return fail(command, assetFailureText(read, name));
  }
  // The tax settings as they will be, checked before the plan is stored: a
  // refusal of either writes nothing.
  AssetTax tax;
  if (taxGiven.given()) {
    if (const Outcome read = readAssetTax(reg, name, tax); !read.ok()) {
      return fail(command, assetFailureText(read, name));
    }
    taxGiven.applyTo(tax);
    if (const Outcome fits = checkAssetTax(reg, name, tax); !fits.ok()) {
      return fail(command, assetFailureText(fits, name));
    }
  }
  const bool planGiven =
      !options["--years"].empty() || !options["--residual"].empty() || !options["--method"].empty();
  // Without any option the plan is stored as it is, as always: an asset
  // without a plan of its own takes the one it implies.
  if (planGiven || !taxGiven.given()) {
    if (!options["--years"].empty()) plan.years = given.years;
    if (!options["--residual"].empty()) plan.residualRate = given.residualRate;
    if (!options["--method"].empty()) plan.method = given.method;
    if (const Outcome stored = storeAssetPlan(reg, name, plan); !stored.ok()) {
      return fail(command, assetFailureText(stored, name));
    }
  }
  if (taxGiven.given()) {
    if (const Outcome stored = storeAssetTax(reg, name, tax); !stored.ok()) {
      return fail(command, assetFailureText(stored, name));
    }
  }
  return 0;
}

int runOpeningCommand(const std::vector<std::string>& args) {
  const char* command = "opening";
  bool clear = false;
  std::map<std::string, std::string> options{
      {"--db", ""}, {"--name", ""}, {"--month", ""}, {"--accumulated", ""}, {"--months", ""}};
  if (const Status status = readOptions(withoutFlag(args, "--clear", clear), options);
      !status.ok()) {
    return fail(command, status.error + "（用法：" + kOpeningUsage + "）");
  }
  const std::string& name = options["--name"];
  const bool anyValue = !options["--month"].empty() || !options["--accumulated"].empty() ||
                        !options["--months"].empty();
  const bool allValues = !options["--month"].empty() && !options["--accumulated"].empty() &&
                         !options["--months"].empty();
  if (options["--db"].empty() || name.empty() || (clear ? anyValue : !allValues)) {
    return fail(command, "用法：" + kOpeningUsage);
  }
  OpeningBalance opening;
  if (!clear) {
    const std::optional<Date> month = parseMonth(options["--month"]);
    if (!month) {
      return fail(command, badMonthText(options["--month"]));
    }
    const std::optional<std::string> accumulated = typedAmount(options["--accumulated"]);
    if (!accumulated) {
      return fail(command, "期初累计折旧“" + options["--accumulated"] +
                               "”不正确，应为金额，如 1,200.50，最多两位小数");
    }
    const std::optional<int> months = wholeNumber(options["--months"], 0, 100 * 12);
    if (!months) {
      return fail(command,
                  "期初已提月数“" + options["--months"] + "”不正确，应为 0 到 1200 的整数");
    }
    opening = {*month, centsOf(numberOfText(*accumulated)), *months};
  }
  Register reg;
  if (const Status status = openRegister(options["--db"], reg); !status.ok()) {
    return fail(command, status.error);
  }
  // An unknown asset is told as such, also by --clear (whose own refusal
  // says only that there is no opening balance).
  AssetPlan plan;
  if (const Outcome read = readAssetPlan(reg, name, plan); !read.ok()) {
    return fail(command, assetFailureText(read, name));
  }
  if (clear) {
    const Outcome cleared = clearOpeningBalance(reg, name);
    if (cleared.failure == Outcome::Failure::AssetGone) {
      return fail(command, "“" + name + "”没有期初数");
    }
    if (!cleared.ok()) return fail(command, assetFailureText(cleared, name));
    return 0;
  }
  if (const Outcome stored = storeOpeningBalance(reg, name, opening); !stored.ok()) {
    return fail(command, assetFailureText(stored, name));
  }
  return 0;
}

}  // namespace fa
