#pragma once
// Registers of generated assets for the benchmarks.

#include <string>

#include "register/DateText.h"

namespace fa {

// The path of a database in the delivered layout holding `count` generated
// assets spread over the three categories, with start months from 2005-01 to
// 2015-12 (some after June 2015, the month the benchmarks select). Made on
// first use and kept in FA_BENCH_DIR (default bench-data/ under the build
// directory); empty when it cannot be made.
std::string benchRegister(int count);

// Which plans of their own the assets of a generated register have.
enum class BenchPlans {
  None,              // none: an older file, charged from the stored amounts
  Default,           // every asset its category's settings (straight line, 10 %)
  ThirdAccelerated,  // as Default, but 运输设备's assets by 双倍余额递减法
};

// benchRegister with plans of the assets' own (a file of its own).
std::string benchRegister(int count, BenchPlans plans);

// A copy of benchRegister(count) with `month` closed (结账) through the
// register, as the first close of the file: the month is stored with what its
// schedule shows. A file of its own, made on first use and kept.
std::string closedBenchRegister(int count, const Date& month);

}  // namespace fa
