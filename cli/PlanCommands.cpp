#include "cli/PlanCommands.h"

#include <cstdio>
#include <map>
#include <optional>

#include "cli/CommandArguments.h"
#include "cli/TaxOptions.h"
#include "register/Amount.h"
#include "register/AssetPlans.h"
#include "register/Register.h"
#include "register/TaxSettings.h"

namespace fa {
namespace {

constexpr const char* kCategoryUsage =
    "category --db PATH [--name NAME [--years N] [--residual P] [--method M] "
    "[--apply-to-assets] [--tax-class CLASS] [--tax-years N|默认] [--tax-method M] "
    "[--tax-residual P|默认]]";
constexpr const char* kAssetUsage =
    "asset --db PATH --name NAME [--years N] [--residual P] [--method M] "
    "[--deduct-at-once yes|no] [--tax-basis X|原值]";

constexpr const char* kOpeningUsage =
    "opening --db PATH --name NAME (--month YYYY-MM --accumulated X --months N | --clear)";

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
    list += m == 0 ? "" : m + 1 == kMethodNames.size() ? " or " : ", ";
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
      return "malformed years '" + years + "' (expected a whole number from 1 to " +
             std::to_string(kMostYearsOfUse) + ")";
    }
    plan.years = *read;
  }
  if (const std::string& rate = options["--residual"]; !rate.empty()) {
    const std::optional<int> read = residualRateOfText(rate);
    if (!read) {
      return "malformed residual rate '" + rate +
             "' (expected a percent from 0 to 99.99, e.g. 10 or 4.5)";
    }
    plan.residualRate = *read;
  }
  if (const std::string& method = options["--method"]; !method.empty()) {
    const std::optional<DepreciationMethod> read = methodOfName(method);
    if (!read) return "unknown method '" + method + "' (expected " + methodList() + ")";
    plan.method = *read;
  }
  return {};
}

// The line of a refused write of the asset's plan or opening balance.
std::string assetFailureText(const Outcome& outcome, const std::string& name) {
  switch (outcome.failure) {
    case Outcome::Failure::AssetGone:
      return "no asset named '" + name + "'";
    case Outcome::Failure::NameNotUnique:
      return std::to_string(outcome.rows) + " assets are named '" + name + "'";
    case Outcome::Failure::BadPlan:
      return outcome.detail;
    case Outcome::Failure::NotRead:
      return "cannot read the register";
    default:
      return "cannot write the register" +
             (outcome.detail.empty() ? std::string() : " (" + outcome.detail + ")");
  }
}

bool print(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

int listCategories(const char* command, Register& reg, const std::string& path) {
  std::vector<CategorySettings> categories;
  if (!readCategorySettings(reg, categories).ok()) {
    return fail(command, unreadableText("the categories", path));
  }
  std::string out =
      "类别名称\t有效期限\t残值率\t折旧方法\t税收分类\t税收年限\t税收方法\t税收残值率\n";
  for (const CategorySettings& c : categories) {
    CategoryTax tax;
    if (!readCategoryTax(reg, c.name, tax).ok()) {
      return fail(command, unreadableText("the categories", path));
    }
    // Empty years: the class's minimum (其他: the book's); empty rate: the book's.
    out += c.name + '\t' + c.years + '\t' + residualRateText(c.residualRate) + '\t' +
           std::string(methodName(c.method)) + '\t' + std::string(taxClassName(tax.taxClass)) +
           '\t' + (tax.years ? std::to_string(*tax.years) : "") + '\t' +
           std::string(methodName(tax.method)) + '\t' +
           (tax.residualRate ? residualRateText(*tax.residualRate) : "") + '\n';
  }
  return print(out) ? 0 : fail(command, "cannot write the categories to standard output");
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
    return fail(command, status.error + " (usage: " + kCategoryUsage + ")");
  }
  const std::string& path = options["--db"];
  const std::string& name = options["--name"];
  const bool storingBook = apply || !options["--years"].empty() || !options["--residual"].empty() ||
                           !options["--method"].empty();
  const bool storingTax = !options["--tax-class"].empty() || !options["--tax-years"].empty() ||
                          !options["--tax-method"].empty() || !options["--tax-residual"].empty();
  if (path.empty() || ((storingBook || storingTax) && name.empty())) {
    return fail(command, std::string("usage: ") + kCategoryUsage);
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
  if (!found.ok()) return fail(command, unreadableText("the categories", path));
  if (found.rows == 0) return fail(command, "no category named '" + name + "'");
  // The tax settings as they will be, checked before either store: the book's
  // store refuses only before it writes, and then the tax's cannot refuse.
  CategoryTax tax;
  if (storingTax) {
    if (!readCategoryTax(reg, name, tax).ok()) {
      return fail(command, unreadableText("the categories", path));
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
      return fail(command, "the years of use of '" + name + "' are '" + settings.years +
                               "', not a whole number from 1 to " +
                               std::to_string(kMostYearsOfUse) +
                               ": give --years to apply the settings to its assets");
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
      print(said);
      return fail(command, assetFailureText(stored, name));
    }
    said += categoryTaxSaid(name, tax);
  }
  print(said);
  return 0;
}

int runAssetCommand(const std::vector<std::string>& args) {
  const char* command = "asset";
  std::map<std::string, std::string> options{
      {"--db", ""},     {"--name", ""},           {"--years", ""},    {"--residual", ""},
      {"--method", ""}, {"--deduct-at-once", ""}, {"--tax-basis", ""}};
  if (const Status status = readOptions(args, options); !status.ok()) {
    return fail(command, status.error + " (usage: " + kAssetUsage + ")");
  }
  const std::string& name = options["--name"];
  if (options["--db"].empty() || name.empty()) {
    return fail(command, std::string("usage: ") + kAssetUsage);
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
    return fail(command, status.error + " (usage: " + kOpeningUsage + ")");
  }
  const std::string& name = options["--name"];
  const bool anyValue = !options["--month"].empty() || !options["--accumulated"].empty() ||
                        !options["--months"].empty();
  const bool allValues = !options["--month"].empty() && !options["--accumulated"].empty() &&
                         !options["--months"].empty();
  if (options["--db"].empty() || name.empty() || (clear ? anyValue : !allValues)) {
    return fail(command, std::string("usage: ") + kOpeningUsage);
  }
  OpeningBalance opening;
  if (!clear) {
    const std::optional<Date> month = parseMonth(options["--month"]);
    if (!month) {
      return fail(command,
                  "malformed month '" + options["--month"] + "' (expected YYYY-MM, e.g. 2015-01)");
    }
    const std::optional<std::string> accumulated = typedAmount(options["--accumulated"]);
    if (!accumulated) {
      return fail(command, "malformed amount '" + options["--accumulated"] +
                               "' (expected e.g. 1,200.50, at most two decimals)");
    }
    const std::optional<int> months = wholeNumber(options["--months"], 0, 100 * 12);
    if (!months) {
      return fail(command, "malformed months '" + options["--months"] +
                               "' (expected a whole number from 0 to 1200)");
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
      return fail(command, "'" + name + "' has no opening balance");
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
