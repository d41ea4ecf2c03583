// Date of a text: any bytes (stored 计提日期 and 入厂日期, typed dates) read as a
// date.
//
// Properties: the result is a real calendar day or the stand-in for an
// unreadable text; full-width forms read as their ASCII forms; a date read
// prints as a date text that reads back as the same date, and (from the year
// 1000 on) as a compact date text of eight digits that reads back too.

#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "register/DateText.h"

namespace {

bool isAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::string show(const fa::Date& d) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%d-%d-%d", d.year, d.month, d.day);
  return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const fa::Date date = fa::dateOfText(text);
  const std::string input = fa::fuzz::printable(text);
  FA_FUZZ_CHECK(date == fa::kUnreadableDate || fa::isValidDate(date), "input \"%s\" gives %s",
                input.c_str(), show(date).c_str());

  if (isAscii(text)) {
    const fa::Date wide = fa::dateOfText(fa::fuzz::fullWidth(text));
    FA_FUZZ_CHECK(wide == date, "input \"%s\" gives %s, full-width %s", input.c_str(),
                  show(date).c_str(), show(wide).c_str());
  }

  if (date == fa::kUnreadableDate) return 0;
  const std::string printed = fa::dateText(date);
  FA_FUZZ_CHECK(fa::dateOfText(printed) == date, "input \"%s\": %s prints as \"%s\"", input.c_str(),
                show(date).c_str(), fa::fuzz::printable(printed).c_str());
  if (date.year >= 1000) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "%04d%02d%02d", date.year, date.month, date.day);
    const std::string compact = fa::compactDateText(printed);
    FA_FUZZ_CHECK(compact == expected, "input \"%s\": compact \"%s\", expected %s", input.c_str(),
                  fa::fuzz::printable(compact).c_str(), expected);
    FA_FUZZ_CHECK(fa::dateOfText(compact) == date, "input \"%s\": \"%s\" reads as %s",
                  input.c_str(), compact.c_str(), show(fa::dateOfText(compact)).c_str());
  }
  return 0;
}
