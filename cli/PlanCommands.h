#pragma once

#include <string>
#include <vector>

namespace fa {

// category --db PATH: prints the categories in storage order as UTF-8, after
// the header line, one a line: 类别名称 TAB 有效期限 TAB 残值率 TAB 折旧方法 TAB
// 税收分类 TAB 税收年限 TAB 税收方法 TAB 税收残值率 (the years as stored, the
// rates as 10 or 4.5; the tax years empty for the class's minimum, or for
// 其他 the book's, the tax rate empty for the book's).
// category --db PATH --name NAME [--years N] [--residual P] [--method M]
// [--apply-to-assets]: stores the category's settings, those not given kept as
// they are; the assets of the category keep their own unless
// --apply-to-assets makes them take the settings. Says on standard output how
// many assets took them, or that only assets added from now on will.
// [--tax-class CLASS] [--tax-years N|默认] [--tax-method M]
// [--tax-residual P|默认]: stores its tax settings (TaxSettings.h) the same
// way, 默认 clearing the years or the rate back to the default; the class by
// its name or a part of it that names one class ("运输工具"). Says what they
// are now. Every value, book and tax alike, is checked before either is
// stored: a refusal writes neither.
int runCategoryCommand(const std::vector<std::string>& args);

// asset --db PATH --name NAME [--years N] [--residual P] [--method M]: gives
// the asset its own years of use, residual rate and method, those not given
// kept as its plan has them, and rewrites its stored monthly amounts.
// [--deduct-at-once yes|no] [--tax-basis X|原值]: its one-time deduction and
// tax basis, those not given kept, 原值 making the cost the basis again; an
// asset that does not qualify for the deduction is refused with the
// register's reason, and then its plan is not stored either.
int runAssetCommand(const std::vector<std::string>& args);

// opening --db PATH --name NAME --month YYYY-MM --accumulated X --months N:
// the asset's opening balance from earlier books (the month these books take
// it over, the depreciation charged before it and over how many months).
// opening --db PATH --name NAME --clear: removes it.
int runOpeningCommand(const std::vector<std::string>& args);

// Every one of them appends its entry to the change log. Bad arguments
// (years a whole number from 1 to 100, a rate of 0 to 99.99 %, a method of
// kMethodNames, an amount such as 1,200.50, months a whole number from 0; the
// tax options' refusals are worded in Chinese), an unknown name, values the
// asset cannot take, or a file that cannot be written: one line on standard
// error, exit status 2, nothing written.

}  // namespace fa
