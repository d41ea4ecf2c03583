#pragma once
// SQLite's own texts of numbers, made without asking SQLite.
//
// sqlite3_column_text turns a stored INTEGER into its decimal digits and a
// REAL into "%!.15g" as the SQLite this program runs on (3.40) prints it: 15
// significant digits worked out in long double arithmetic, rounded half up,
// trailing zeros dropped but ".0" kept on whole numbers (100.0), the exponent
// form below 1e-4 and from 1e15 on (1.0e+15, 4.94065645841247e-324), "Inf"
// and "-Inf" for the infinities, "0.0" for both zeros. Every figure of the
// schedule is read from such texts, so their exact bytes matter: these
// functions give the same bytes for every double and every integer (a fuzz
// target and the unit tests hold them against SQLite itself), and spare the
// statement the conversion and the allocation it makes for each field.
//
// SQLite never stores a NaN (it keeps NULL instead); realText(NaN) gives
// "NaN", as SQLite's printf would.
//
// Pure functions; thread-safe.

#include <cstddef>
#include <cstdint>

namespace fa {

// Room a text of either kind needs, with a byte to spare.
inline constexpr std::size_t kNumberTextCapacity = 32;

// Writes the text of a REAL to out (kNumberTextCapacity bytes of room, no
// terminating zero) and returns its length.
std::size_t realText(double value, char* out);

// Writes the text of an INTEGER to out (kNumberTextCapacity bytes of room, no
// terminating zero) and returns its length.
std::size_t integerText(std::int64_t value, char* out);

}  // namespace fa
