#pragma once
// Registers of generated assets for the benchmarks.

#include <string>

namespace fa {

// The path of a database in the delivered layout holding `count` generated
// assets spread over the three categories, with start months from 2005-01 to
// 2015-12 (some after June 2015, the month the benchmarks select). Made on
// first use and kept in FA_BENCH_DIR (default bench-data/ under the build
// directory); empty when it cannot be made.
std::string benchRegister(int count);

}  // namespace fa
